/*
 * Makes test screensaver packages, each a copy of a core program with content appended after it.
 * `buildScreensaver` has `ScriptProcessor` write the show's script to a file beside the output,
 * appends that script, then appends the media records and deletes the script file.
 * `writeHostilePackage` skips the processor and writes the hostile content straight onto the copy.
 * The sprite helpers and `writeSolidPng` supply the pieces a `ShowSpec` is made of.
 */
#include "show_package.h"

#include "script/script_processor.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace testshow {

void writeSolidPng(const std::filesystem::path& file, int width, int height, std::uint32_t rgba)
{
    // The size is computed in `std::size_t`, not `int`, so large pictures do not overflow; for
    // example 20000 x 8 gives 640000 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Red sits in the top byte: 0xFF0000FF gives R=0xFF, G=0, B=0, A=0xFF.
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    png_image image;
    // The libpng simplified API needs a zeroed struct with `version` set before writing.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng to derive the stride from the width and the RGBA format.
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + file.string());
}

ScriptSprite imageSprite(const std::string& name, const std::string& image, int x, int y,
                         int width, int height, double speed)
{
    ScriptSprite sprite;
    sprite.name = name;
    sprite.image = image;
    sprite.description = "none";
    sprite.speed = speed;
    sprite.width = width;
    sprite.height = height;
    // One path holding one point at (x, y), with a single "null" effect, keeps the sprite standing
    // still.
    ScriptPath path;
    path.name = "path1";
    ScriptPoint point;
    point.x = static_cast<float>(x);
    point.y = static_cast<float>(y);
    point.effects.push_back(ScriptEffect{0, 0, "null"});
    path.points.push_back(point);
    sprite.paths.push_back(path);
    // Must match `paths.size()`, which is 1 here.
    sprite.pathCount = 1;
    return sprite;
}

ScriptSprite textSprite(const std::string& text, const std::string& font, int x, int y,
                        const std::string& style)
{
    // The text becomes the sprite's name with a size of 0 x 0. The font goes in `description`, and
    // the style is a second effect on the same point.
    ScriptSprite sprite = imageSprite(text, kTextSpriteImage, x, y, 0, 0);
    sprite.description = font;
    sprite.paths[0].points[0].effects.push_back(ScriptEffect{99, 0, style});
    return sprite;
}

void buildScreensaver(const std::filesystem::path& core, const std::filesystem::path& output,
                      const ShowSpec& show)
{
    std::filesystem::copy_file(core, output, std::filesystem::copy_options::overwrite_existing);
    ScriptProcessor processor;
    processor.bgRed = show.red;
    processor.bgGreen = show.green;
    processor.bgBlue = show.blue;
    // The script lies beside the output with ".scc" added (for example "show.scr.scc"). It is
    // removed only after both appends.
    const std::filesystem::path script = output.string() + ".scc";
    if (!processor.writeSpriteScript(script, show.sprites, "Test show", show.music))
        throw std::runtime_error("cannot write the script");
    if (ScriptProcessor::appendFile(script, output) != 0)
        throw std::runtime_error("cannot append the script");
    std::vector<std::string> sources;
    std::vector<std::string> names;
    // `sources[i]` is appended under `names[i]`, so the two vectors must stay the same length and
    // order.
    for (const Medium& m : show.media) {
        sources.push_back(m.source.string());
        names.push_back(m.recordName);
    }
    ScriptProcessor::appendImages(output, sources, names, kRecordMarker, kUnusedEndMarker);
    std::filesystem::remove(script);
}

namespace {
// A show of one image sprite ("big.png", at (0, 0), 100 x 100), as the script region of a
// package: the line break after the core, then the script.
const std::string kHostileScript =
    "\r\n[scrScript]&Test&none&32&64&160&1&<Sprite>&big&C:\\art\\big.png&0&1&100&100&none&"
    "<Path>&1&1&path1&<Point>&(0,0,null)&0&0&0&100&100&&";

// A PNG of 8192 x 8192 RGBA pixels (256 MiB once decoded) in a few hundred kilobytes: every
// row alike, each stored as its difference to the one above.
std::string hugePng()
{
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Encoded bytes are appended to `file` through the io pointer; no flush function is needed for
    // a string.
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    constexpr int kSide = 8192;
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Every row is identical, so the UP filter turns each row after the first into zeros. Together
    // with compression level 1, this keeps the file small and fast to write.
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(kSide * 4);
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<png_byte>(i * 7);
    for (int y = 0; y < kSide; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}
} // namespace

void writeHostilePackage(const std::filesystem::path& core, const std::filesystem::path& file, Hostile kind)
{
    namespace fs = std::filesystem;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    fs::copy_file(core, file, fs::copy_options::overwrite_existing);
    {
        // The stream is scoped so it is flushed and closed before the file is resized and its
        // permissions are set.
        std::ofstream out(file, std::ios::binary | std::ios::app);
        switch (kind) {
        case Hostile::AmpersandScript: {
            // A script of 100 MB of "&": a hundred million empty tokens.
            out << "\r\n[scrScript]&";
            const std::string block(kMiB, '&');
            for (int i = 0; i < 100; ++i)
                out << block;
            out << "[interpreter]<image>begin.jpg<end>";
            break;
        }
        case Hostile::TailWithoutInterpreter:
            out << kHostileScript;
            break;
        case Hostile::MillionRecords: {
            out << kHostileScript << "[interpreter]<image>begin.jpg<end>";
            std::string records;
            char record[32];
            // Each record is 24 characters ("<image>r0000000.png<end>" up to r0999999), which fits
            // in `record[32]`. The roughly 24 MB of records is built in memory and written once.
            for (int i = 0; i < 1000000; ++i) {
                std::snprintf(record, sizeof record, "<image>r%07d.png<end>", i);
                records += record;
            }
            out << records;
            break;
        }
        case Hostile::HugePicture:
            // The picture's bytes follow its record name directly and end at "<end>".
            out << kHostileScript << "[interpreter]<image>begin.jpg<end><image>big.png" << hugePng() << "<end>";
            break;
        }
    }
    if (kind == Hostile::TailWithoutInterpreter)
        fs::resize_file(file, fs::file_size(file) + (std::uint64_t{1} << 30));   // 1 GiB of zeros, no "[interpreter]"
    // This sets read, write and execute for the owner only, so the package can be run.
    fs::permissions(file, fs::perms::owner_all);
}

} // namespace testshow
