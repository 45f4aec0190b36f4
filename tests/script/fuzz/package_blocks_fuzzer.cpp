// libFuzzer target: any bytes as a screensaver file, extracted both ways: from the file in
// small blocks, as the player reads itself, and from the bytes in memory. The two must write
// the same files with the same bytes.
#include "fuzz_folder.h"
#include "script/script_processor.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {
std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& root = fuzzFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = root / "show.scr";
    const fs::path inBlocks = root / "blocks";
    const fs::path inMemory = root / "memory";
    fs::remove_all(inBlocks);
    fs::remove_all(inMemory);
    fs::create_directories(inBlocks);
    fs::create_directories(inMemory);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    if (!extractPackageInBlocks(file, inBlocks, BlockReader::kLeastBlockSize))
        std::abort();
    ScriptProcessor::extractPackageBytes(bytes, inMemory);
    if (contentsOf(inBlocks) != contentsOf(inMemory))
        std::abort();
    return 0;
}
