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
#include <set>

namespace fs = std::filesystem;
using namespace image_testing;

namespace {

std::vector<std::uint8_t> readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kept inputs in name order.
std::vector<fs::path> keptInputs()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(BREL_FIXTURES) / "fuzz" / "image"))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Each input is decoded in a child process of its own, which takes a while for hundreds of
// them on a loaded machine: they are replayed in shards that run side by side.
constexpr int kShards = 8;

class ImageFuzzRegression : public ::testing::TestWithParam<int> {};

TEST_P(ImageFuzzRegression, EveryKeptInputDecodesWholeOrIsRefusedCheaply)
{
    const std::vector<fs::path> files = keptInputs();
    ASSERT_GT(files.size(), static_cast<std::size_t>(kShards));
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < files.size(); i += kShards) {
        const fs::path& file = files[i];
        const ChildDecode result = decodeInChild(readAll(file));
        ASSERT_TRUE(result.finished) << file << ": " << result.ending;
        if (!result.decoded) {
            if (childMeasuresMemory()) {
                EXPECT_LT(result.peakGrowth, 16u << 20) << file;
            }
            continue;
        }
        EXPECT_TRUE(platform::imageSizeAllowed(result.width, result.height)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ImageFuzzRegression, ::testing::Range(0, kShards));

TEST(ImageFuzzInputs, HoldAReadableFileOfEveryFormat)
{
    using F = platform::ImageFormat;
    std::set<F> wanted = {F::Png, F::Jpeg, F::Bmp, F::Dib, F::Tga, F::Ppm, F::Dds};
    for (const fs::path& file : keptInputs()) {
        const std::vector<std::uint8_t> bytes = readAll(file);
        const F format = platform::sniffImageFormat(bytes);
        if (wanted.count(format) != 0 && decodeInChild(bytes).decoded)
            wanted.erase(format);
        if (wanted.empty())
            break;
    }
    for (const F format : wanted)
        ADD_FAILURE() << "no readable file of format " << static_cast<int>(format);
}

} // namespace
