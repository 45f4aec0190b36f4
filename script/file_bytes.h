#pragma once
// Reading a whole file into memory in one go.

#include <filesystem>
#include <string>

// The file's bytes; false when it cannot be opened or read.
bool readFileBytes(const std::filesystem::path& file, std::string& bytes);
