// Writes small valid images of every format the decoders read into the folder given: the
// seeds of the image decoder fuzzer.
//     image_seed_writer <folder>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../image_builders.h"

#include <jpeglib.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using namespace image_testing;

// Set once by main before any writer runs; every seed file is written under it.
fs::path folder;

// Writes the bytes as one binary file in the folder, replacing any file of that name.
void save(const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeBmps()
{
    // Three 24-bit pixels take 9 bytes, padded to the 4-byte boundary of BMP rows, so each row is
    // 12 bytes: 12 x 2 for two rows.
    Builder b24 = infoHeader(3, 2, 24, 0);
    b24.pattern(12 * 2);
    save("rgb24.bmp", bmpFile(b24.b, 40));
    // A negative height stores rows top to bottom; 2 pixels of 3 bytes pad from 6 to 8 per row.
    Builder top = infoHeader(2, -2, 24, 0);
    top.pattern(8 * 2);
    save("topdown.bmp", bmpFile(top.b, 40));
    Builder b32 = infoHeader(2, 2, 32, 0);
    b32.pattern(16);
    save("rgb32.bmp", bmpFile(b32.b, 40));
    // A 56-byte header written field by field, with compression 3 and four masks that include
    // alpha; the pixels start right after the masks, 56 bytes into the DIB.
    Builder v3;
    v3.u32(56).u32(2).u32(2).u16(1).u16(32).u32(3).u32(0).u32(0).u32(0).u32(0).u32(0);
    v3.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000).pattern(16);
    save("alpha_fields.bmp", bmpFile(v3.b, 56));
    // With compression 3 the three masks follow the 40-byte header, so the pixels start at 52; 3
    // pixels of 2 bytes pad from 6 to 8.
    Builder fields = infoHeader(3, 1, 16, 3);
    fields.u32(0xF800).u32(0x07E0).u32(0x001F).pattern(8);
    save("rgb565.bmp", bmpFile(fields.b, 52));
    Builder b16 = infoHeader(2, 1, 16, 0);
    b16.u16(0x7C00).u16(0x001F);
    save("rgb555.bmp", bmpFile(b16.b, 40));
    // Three 4-byte palette entries put the pixels at 40 + 12 = 52; each row is 3 indexes and a pad
    // byte.
    Builder b8 = infoHeader(3, 2, 8, 0, 3);
    b8.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u8(2).u8(1).u8(0).zeros(1).u8(0).u8(1).u8(2).zeros(1);
    save("palette8.bmp", bmpFile(b8.b, 52));
    // Five 4-bit pixels take 3 bytes, padded to 4; two palette entries put the pixels at 48.
    Builder b4 = infoHeader(5, 1, 4, 0, 2);
    b4.u32(0x00FFFFFF).u32(0x000000FF).u8(0x01).u8(0x10).u8(0x10).zeros(1);
    save("palette4.bmp", bmpFile(b4.b, 48));
    // Nine 1-bit pixels take 2 bytes, padded to 4.
    Builder b1 = infoHeader(9, 1, 1, 0, 2);
    b1.u32(0x00FF0000).u32(0x0000FF00).u8(0b01001101).u8(0x80).zeros(2);
    save("palette1.bmp", bmpFile(b1.b, 48));
    Builder rle8 = infoHeader(6, 3, 8, 1, 2);
    rle8.u32(0x00FF0000).u32(0x00FFFFFF);
    rle8.u8(2).u8(1).u8(0).u8(3).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);   // run, literal, end of line
    rle8.u8(0).u8(2).u8(2).u8(1).u8(4).u8(1).u8(0).u8(1);               // delta, run, end of bitmap
    save("rle8.bmp", bmpFile(rle8.b, 48));
    // Compression 2 is 4-bit run-length: each code's byte carries two indexes that alternate along
    // the run.
    Builder rle4 = infoHeader(7, 2, 4, 2, 2);
    rle4.u32(0x00FF0000).u32(0x00FFFFFF);
    rle4.u8(3).u8(0x10).u8(0).u8(4).u8(0x01).u8(0x10).u8(0).u8(0).u8(5).u8(0x01).u8(0).u8(1);
    save("rle4.bmp", bmpFile(rle4.b, 48));
    // A 12-byte core header with 16-bit sizes, two 3-byte palette entries (hence the offset 12 +
    // 6), then one row of two indexes padded to 4 bytes.
    Builder core;
    core.u32(12).u16(2).u16(1).u16(1).u16(8).u8(0).u8(0).u8(255).u8(255).u8(0).u8(0).u8(1).u8(0).zeros(2);
    save("core.bmp", bmpFile(core.b, 12 + 6));
    // The DIB alone, with no file header in front.
    Builder dib = infoHeader(2, 2, 24, 0);
    dib.pattern(16);
    save("plain.dib", dib.b);
}

void writeTgas()
{
    // Image types used here: 2 raw true colour, 3 raw grey, 1 colour-mapped, and 10, 11 and 9
    // their run-length forms.
    Builder t24 = tgaHeader(2, 3, 2, 24, 0);
    t24.pattern(18);
    save("rgb24.tga", t24.b);
    Builder t32 = tgaHeader(2, 2, 2, 32, 0x28);
    t32.pattern(16);
    save("rgba32.tga", t32.b);
    Builder t16 = tgaHeader(2, 2, 1, 16, 0x31);
    t16.u16(0x7C00).u16(0x801F);
    save("rgb16.tga", t16.b);
    // A packet byte with its high bit set repeats one pixel (low bits + 1) times, otherwise that
    // many raw pixels follow: 0x82 gives 3 copies, 0x01 two raw pixels of 8 bytes, 0x82 three
    // more, 8 pixels for 4 x 2.
    Builder rle = tgaHeader(10, 4, 2, 32, 0x28);
    rle.u8(0x82).u8(0).u8(0).u8(255).u8(128).u8(0x01).pattern(8).u8(0x82).u8(1).u8(2).u8(3).u8(4);
    save("rle32.tga", rle.b);
    Builder grey = tgaHeader(3, 3, 1, 8, 0x20);
    grey.u8(0).u8(100).u8(200);
    save("grey.tga", grey.b);
    // 0x82 with one sample gives 3 pixels and 0x02 with three raw samples gives 3 more: the 6
    // pixels of 3 x 2.
    Builder greyRle = tgaHeader(11, 3, 2, 8, 0);
    greyRle.u8(0x82).u8(50).u8(0x02).u8(1).u8(2).u8(3);
    save("grey_rle.tga", greyRle.b);
    // A map of two 24-bit entries (6 bytes) comes before the three indexes.
    Builder mapped = tgaHeader(1, 3, 1, 8, 0x20, 2, 24);
    mapped.u8(255).u8(0).u8(0).u8(0).u8(0).u8(255).u8(1).u8(0).u8(1);
    save("mapped24.tga", mapped.b);
    // Two 16-bit map entries, then one run packet of three copies of index 1 fills the 3 x 1
    // image.
    Builder mapped16 = tgaHeader(9, 3, 1, 8, 0x20, 2, 16);
    mapped16.u16(0x7C00).u16(0x83E0).u8(0x82).u8(1);
    save("mapped16_rle.tga", mapped16.b);
}

void writePpms()
{
    // A comment inside the header, with header fields split across lines.
    save("colour.ppm", Builder().text("P6\n# seed\n2 2\n255\n").pattern(12).b);
    // A maximum of 65535 makes each sample two bytes: 1 x 2 pixels x 3 samples x 2 = 12 bytes.
    save("wide.ppm", Builder().text("P6 1 2 65535\n").pattern(12).b);
    save("grey.pgm", Builder().text("P5 3 1 255\n").pattern(3).b);
    // Text samples with a comment and a line break between them.
    save("text.ppm", Builder().text("P3 2 1 15\n15 0 0  0 15 # end\n 0\n").b);
    // Header and samples share a line, and the data ends without a newline.
    save("text.pgm", Builder().text("P2 2 2 100 0 50\n100 7").b);
}

void writeDdss()
{
    // One 8-byte DXT1 block (two 16-bit colours, 32 bits of indexes) covers the whole 4 x 4 image.
    save("dxt1.dds", ddsHeader(4, 4, 0x4, "DXT1").u16(0xF800).u16(0x001F).u32(0b11100100).b);
    // 6 x 2 rounds up to two 4 x 4 blocks, 16 bytes; the first block's first colour is not above
    // its second, which in DXT1 selects three colours plus transparent.
    save("dxt1_holes.dds", ddsHeader(6, 2, 0x4, "DXT1").u16(0x001F).u16(0xF800).u32(0xF0F0).pattern(8).b);
    save("dxt3.dds", ddsHeader(4, 4, 0x4, "DXT3").pattern(16).b);
    // A DXT5 block starts with two alpha endpoints; 255 over 0 selects eight interpolated alphas,
    // while 10 below 200 in the next file selects six plus fully clear and fully opaque.
    save("dxt5.dds", ddsHeader(4, 4, 0x4, "DXT5").u8(255).u8(0).pattern(14).b);
    save("dxt5_small.dds", ddsHeader(4, 4, 0x4, "DXT5").u8(10).u8(200).pattern(14).b);
    // Uncompressed data is width x height x bits / 8 bytes: 2 x 1 x 4 = 8 here, 3 x 1 x 2 = 6 and
    // 1 x 2 x 3 = 6 below.
    save("argb.dds", ddsHeader(2, 1, 0x41, nullptr, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000).pattern(8).b);
    save("rgb565.dds", ddsHeader(3, 1, 0x40, nullptr, 16, 0xF800, 0x07E0, 0x001F).pattern(6).b);
    save("rgb24.dds", ddsHeader(1, 2, 0x40, nullptr, 24, 0xFF0000, 0xFF00, 0xFF).pattern(6).b);
    save("luminance.dds", ddsHeader(2, 2, 0x20000, nullptr, 8, 0xFF).pattern(4).b);
    save("alpha.dds", ddsHeader(2, 1, 0x2, nullptr, 8, 0, 0, 0, 0xFF).pattern(2).b);
}

// Uses libpng's full writing API so depth, palette, transparency and interlacing can each be
// chosen; the rows hold a fixed pattern.
void writePng(const std::string& name, int w, int h, int colourType, int depth, bool interlaced,
              bool withTransparency)
{
    const fs::path file = folder / name;
    FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng error jumps back here and aborts, so a seed that cannot be written ends the run.
    if (setjmp(png_jmpbuf(png)))
        std::abort();
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // PLTE and tRNS must be set before png_write_info, which writes them ahead of the image data.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 4);
        if (withTransparency) {
            // Palette transparency covers only the first two entries; the other two stay opaque.
            png_byte alpha[2] = {0, 128};
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    } else if (withTransparency && colourType == PNG_COLOR_TYPE_RGB) {
        // For RGB, tRNS names one colour as transparent: red 1, green 0, blue 0.
        png_color_16 key{};
        key.red = 1;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : colourType == PNG_COLOR_TYPE_RGBA ? 4
                       : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Packed bits rounded up to whole bytes: 5 pixels of 2 bits need 10 bits, (10 + 7) / 8 = 2
    // bytes; 2 RGB pixels of 16 bits need 12.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * channels * depth + 7) / 8;
    std::vector<Bytes> rows(static_cast<std::size_t>(h), Bytes(rowBytes));
    std::vector<png_bytep> pointers;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Masking to 0..3 keeps every 8-bit palette index within the four entries; at depth 2 any
        // value fits.
        for (std::size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<std::uint8_t>((y * 31 + i * 7) & (colourType == PNG_COLOR_TYPE_PALETTE && depth == 8 ? 3 : 0xFF));
        pointers.push_back(rows[y].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

void writePngs()
{
    writePng("rgba.png", 3, 2, PNG_COLOR_TYPE_RGBA, 8, false, false);
    writePng("rgb16.png", 2, 2, PNG_COLOR_TYPE_RGB, 16, false, true);
    writePng("palette.png", 4, 3, PNG_COLOR_TYPE_PALETTE, 8, false, true);
    writePng("palette2.png", 5, 2, PNG_COLOR_TYPE_PALETTE, 2, false, false);
    writePng("grey1.png", 9, 2, PNG_COLOR_TYPE_GRAY, 1, false, false);
    writePng("grey_alpha.png", 2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false);
    writePng("interlaced.png", 9, 9, PNG_COLOR_TYPE_RGB, 8, true, false);
}

// A small JPEG of `components` samples per pixel in a pattern, with the options given.
void writeJpeg(const std::string& name, int w, int h, JpegOptions options)
{
    // Quality is fixed at 75, overriding the 98 JpegOptions gives by default.
    options.quality = 75;
    // Samples wrap modulo 256 through the cast; jpegBytes reads exactly w x h x components of
    // them.
    Bytes samples(static_cast<std::size_t>(w * h * options.components));
    const std::size_t rowSize = static_cast<std::size_t>(w * options.components);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>((i % rowSize) * 23 + (i / rowSize) * 41);
    save(name, jpegBytes(w, h, samples, options));
}

void writeJpegs()
{
    // 17 x 9 is not a multiple of the 8-pixel block, so the edge blocks are partial.
    writeJpeg("baseline.jpg", 17, 9, {});
    writeJpeg("grey.jpg", 8, 8, {.components = 1});
    writeJpeg("progressive.jpg", 16, 16, {.progressive = true});
    writeJpeg("cmyk.jpg", 8, 8, {.components = 4});
    writeJpeg("arithmetic.jpg", 9, 9, {.arithmetic = true});
    // The interval counts MCUs, so 1 puts a restart marker after every MCU.
    writeJpeg("restarts.jpg", 24, 8, {.restartInterval = 1});
}
} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 on wrong usage, before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: image_seed_writer <folder>\n");
        return 2;
    }
    // folder must be set and created before the writers run, because save opens files inside it.
    folder = argv[1];
    fs::create_directories(folder);
    writeBmps();
    writeTgas();
    writePpms();
    writeDdss();
    writePngs();
    writeJpegs();
    return 0;
}
