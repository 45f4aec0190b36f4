#pragma once
// The fuzz targets' scratch folder: one new folder under the temporary folder per run of a
// target, made at its first input.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

inline const std::filesystem::path& fuzzFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}
