// Replays the inputs the image decoder fuzzer kept (tests/fixtures/fuzz/image): none may
// crash or read past its data, a refusal costs no large allocation, and what decodes is a
// whole image within the limits. The kept inputs still hold a readable file of every format.

#include "child_decode.h"
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;
using namespace image_testing;

namespace {

std::vector<std::uint8_t> readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageFuzzRegression, EveryKeptInputDecodesWholeOrIsRefusedCheaply)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(BREL_FIXTURES) / "fuzz" / "image"))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    std::map<platform::ImageFormat, int> readable;
    for (const fs::path& file : files) {
        const std::vector<std::uint8_t> bytes = readAll(file);
        const ChildDecode result = decodeInChild(bytes);
        ASSERT_TRUE(result.finished) << file << ": " << result.ending;
        if (!result.decoded) {
            if (childMeasuresMemory()) {
                EXPECT_LT(result.peakGrowth, 16u << 20) << file;
            }
            continue;
        }
        EXPECT_TRUE(platform::imageSizeAllowed(result.width, result.height)) << file;
        ++readable[platform::sniffImageFormat(bytes)];
    }
    using F = platform::ImageFormat;
    for (const F format : {F::Png, F::Jpeg, F::Bmp, F::Dib, F::Tga, F::Ppm, F::Dds})
        EXPECT_GT(readable[format], 0) << "no readable file of format " << static_cast<int>(format);
}

} // namespace
