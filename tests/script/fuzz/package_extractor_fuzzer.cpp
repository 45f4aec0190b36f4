// libFuzzer target: any bytes as a screensaver file. Extraction must never crash or write
// anything but bare names into the folder it is given.
#include "fuzz_folder.h"
#include "script/script_processor.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& root = fuzzFolder();
    const fs::path folder = root / "inside";
    fs::remove_all(root);
    fs::create_directories(folder);

    ScriptProcessor::extractPackageBytes(std::string_view(reinterpret_cast<const char*>(data), size), folder);

    // Everything written lies directly in the folder; nothing beside it.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().parent_path() != folder && entry.path() != folder)
            std::abort();
    return 0;
}
