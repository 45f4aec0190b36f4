// Picture files read as the player reads its textures: the header before the body, a file
// larger than any picture the decoders take refused unread, the body in blocks with a stop
// looked for between them. What was read is told by the process's own read counter.

#include "image_builders.h"
#include "support/process_io.h"
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace image_testing;

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
// What reading the counter itself adds to it.
constexpr std::uint64_t kCounterReads = 1024;

// A 2 x 2 PNG; what follows it in a file is not looked at by the decoder.
Bytes smallPng()
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = 2;
    png.height = 2;
    png.format = PNG_FORMAT_RGBA;
    const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    return pngBytes(png, pixels, nullptr);
}

// `head`, then a hole that makes the file `size` bytes long (read back as zeros).
void writeFile(const fs::path& file, const Bytes& head, std::uint64_t size)
{
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    }
    fs::resize_file(file, size);
}

struct Case {
    const char* what;
    Bytes head;
    std::uint64_t size;
    int stopAfterAsks;       // the stop says so from this ask on; -1 never
    bool decoded;
    std::uint64_t mostRead;  // bytes the load may read
};

TEST(ImageFile, TheHeaderIsReadFirstTheBodyInBlocksAndOnlyWhatCanBeAPicture)
{
    const fs::path file = fs::temp_directory_path() / ("image-file-test-" + std::to_string(getpid()) + ".png");
    Bytes junk(64, 0);
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<std::uint8_t>('a' + i % 26);
    const std::uint64_t large = 64 * kMiB;
    const Case cases[] = {
        {"a picture padded to 64 MiB", smallPng(), large, -1, true, large + kMiB},
        {"the same, stopped after its first block", smallPng(), large, 2, false, 4096 + 8 * kMiB},
        {"the same, stopped before anything is read", smallPng(), large, 0, false, 0},
        {"64 MiB that are no picture", junk, large, -1, false, 4096},
        {"a picture padded past the largest picture file", smallPng(), platform::kMaxImageFileBytes + 1, -1, false, 0},
    };
    for (const Case& c : cases) {
        writeFile(file, c.head, c.size);
        int asks = 0;
        const std::function<bool()> stop = [&] { return c.stopAfterAsks >= 0 && asks++ >= c.stopAfterAsks; };
        const std::uint64_t before = testing_support::bytesReadBySelf();
        const auto image = platform::loadImageFile(file, stop);
        const std::uint64_t read = testing_support::bytesReadBySelf() - before;
        EXPECT_EQ(image.has_value(), c.decoded) << c.what;
        if (image) {
            EXPECT_EQ(image->width, 2) << c.what;
            EXPECT_EQ(image->pixel(1, 1)[0], 9) << c.what;
        }
        EXPECT_LE(read, c.mostRead + kCounterReads) << c.what;
    }
    fs::remove(file);
}

// Names that are no plain file are refused at once, unread: a pipe with no writer (which a
// blocking open would wait on for good), a device that never ends, a folder. Each load runs in
// a child that a hang cannot keep: the child is killed when it has not ended in 30 s.
TEST(ImageFile, APipeADeviceOrAFolderIsRefusedWithoutWaiting)
{
    const fs::path root = fs::temp_directory_path() / ("image-file-test-special-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "folder.png");
    ASSERT_EQ(mkfifo((root / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "zero.png");
    for (const fs::path& name : {root / "pipe.png", root / "zero.png", root / "folder.png", fs::path("/dev/zero")}) {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(30);
            _exit(platform::loadImageFile(name) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << name << " kept the load waiting";
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << name << " was taken for a picture";
    }
    fs::remove_all(root);
}

// A picture of noise, which does not compress: its file is read about evenly along its rows.
std::vector<std::uint8_t> noise(std::size_t bytes)
{
    std::vector<std::uint8_t> samples(bytes);
    std::uint32_t state = 12345;
    for (auto& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<std::uint8_t>(state >> 24);
    }
    return samples;
}

Bytes noisePng(int width, int height)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    const auto pixels = noise(static_cast<std::size_t>(width) * height * 3);
    return pngBytes(png, pixels.data(), nullptr);
}

// PNG and JPEG files are decoded row by row as they are read: the stop is asked at every
// row, and a stop halfway leaves the rest of the file unread and the image not made.
TEST(ImageFile, PngAndJpegAreReadRowByRowAndAStopLeavesTheRestUnread)
{
    const fs::path file = fs::temp_directory_path() / ("image-rows-test-" + std::to_string(getpid()));
    constexpr int kWidth = 1600;
    constexpr int kHeight = 1200;
    struct Format {
        const char* name;
        Bytes bytes;
        int rowsAhead;   // rows the decoder may have read ahead of the one it gives (a JPEG's block row)
    };
    JpegOptions jpeg;
    jpeg.quality = 100;
    const Format formats[] = {
        {"PNG", noisePng(kWidth, kHeight), 1},
        {"JPEG", jpegBytes(kWidth, kHeight, noise(std::size_t{kWidth} * kHeight * 3), jpeg), 16},
    };
    for (const Format& format : formats) {
        writeFile(file, format.bytes, format.bytes.size());
        const std::uint64_t size = format.bytes.size();
        ASSERT_GT(size, 2 * kMiB) << format.name;
        std::uint64_t asks = 0;
        const std::function<bool()> counting = [&] {
            ++asks;
            return false;
        };
        const auto whole = platform::loadImageFile(file, counting);
        ASSERT_TRUE(whole) << format.name;
        EXPECT_EQ(whole->height, kHeight) << format.name;
        EXPECT_GE(asks, static_cast<std::uint64_t>(kHeight)) << format.name << ": the stop is asked at every row";

        for (const int row : {kHeight / 4, kHeight / 2}) {
            std::uint64_t asked = 0;
            const std::function<bool()> stop = [&] { return asked++ >= static_cast<std::uint64_t>(row); };
            const std::uint64_t before = testing_support::bytesReadBySelf();
            const auto image = platform::loadImageFile(file, stop);
            const std::uint64_t read = testing_support::bytesReadBySelf() - before;
            EXPECT_FALSE(image) << format.name << " stopped at row " << row;
            EXPECT_LE(asked, static_cast<std::uint64_t>(row) + 2) << format.name << " stopped at row " << row;
            // Rows up to the stop (blocks asked about too make them fewer), one block read ahead.
            const std::uint64_t mostRead = size * static_cast<std::uint64_t>(row + format.rowsAhead) / kHeight +
                                           (256 << 10) + 4096 + kCounterReads;
            EXPECT_LE(read, mostRead) << format.name << " stopped at row " << row << " of a file of " << size;
        }
    }
    fs::remove(file);
}

} // namespace
