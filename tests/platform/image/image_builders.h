/*
 * Builds image files for the decoder tests. Builder appends little-endian fields and filler bytes,
 * and the header functions return a Builder holding a BMP info, TGA or DDS header for the caller
 * to extend with palette and pixels. PNG and JPEG files come from libpng and libjpeg, or chunk by
 * chunk through pngFile. withPngSize and withJpegSize then rewrite a finished file's size so that
 * the header lies about its data. Failures are reported through gtest's nonfatal checks.
 */
#pragma once
// Image files of every format written byte by byte (or through libpng and libjpeg) for the
// decoder tests.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

namespace image_testing {

using Bytes = std::vector<std::uint8_t>;

// Fields go in little-endian order, so u32(0x00FF0000) appends 00 00 FF 00; each call returns the
// Builder so that fields chain.
struct Builder {
    Bytes b;
    Builder& u8(unsigned v)
    {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Builder& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Builder& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Builder& text(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Builder& zeros(std::size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
    // Appends bytes i x 37 + 11 modulo 256 (11, 48, 85, ...), so the filler differs from byte to
    // byte.
    Builder& pattern(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            b.push_back(static_cast<std::uint8_t>(i * 37 + 11));
        return *this;
    }
};

// The 14-byte file header holds "BM", the total size, four reserved bytes and the pixel offset
// from the file's start; a 40-byte header with no palette gives 14 + 40 = 54.
inline Bytes bmpFile(const Bytes& dib, std::uint32_t bitsOffsetInDib)
{
    Builder f;
    f.text("BM").u32(static_cast<std::uint32_t>(14 + dib.size())).u32(0).u32(14 + bitsOffsetInDib);
    f.b.insert(f.b.end(), dib.begin(), dib.end());
    return f.b;
}

// A negative size is cast to its two's-complement bits, so a height of -2 marks top-down rows;
// colours fills the palette-size field only.
inline Builder infoHeader(int w, int h, int bits, std::uint32_t compression, std::uint32_t colours = 0)
{
    Builder d;
    d.u32(40).u32(static_cast<std::uint32_t>(w)).u32(static_cast<std::uint32_t>(h)).u16(1).u16(static_cast<unsigned>(bits));
    d.u32(compression).u32(0).u32(2835).u32(2835).u32(colours).u32(0);
    return d;
}

// An 18-byte header with no image ID and origin 0, 0; a colour map is declared, from entry 0, only
// when mapLength is nonzero.
inline Builder tgaHeader(unsigned type, int w, int h, unsigned depth, unsigned descriptor, unsigned mapLength = 0,
                  unsigned mapDepth = 0)
{
    Builder t;
    t.u8(0).u8(mapLength > 0 ? 1 : 0).u8(type).u16(0).u16(mapLength).u8(mapDepth).u16(0).u16(0);
    t.u16(static_cast<unsigned>(w)).u16(static_cast<unsigned>(h)).u8(depth).u8(descriptor);
    return t;
}

// The 124-byte header after "DDS " embeds a 32-byte pixel format holding pfFlags, then either the
// code or zero, the bit count and the masks; fourCc must be exactly four characters, since text
// inserts all of it.
inline Builder ddsHeader(int w, int h, std::uint32_t pfFlags, const char* fourCc, std::uint32_t bits = 0,
                  std::uint32_t r = 0, std::uint32_t g = 0, std::uint32_t b = 0, std::uint32_t a = 0)
{
    Builder d;
    d.text("DDS ").u32(124).u32(0x1007).u32(static_cast<std::uint32_t>(h)).u32(static_cast<std::uint32_t>(w));
    d.u32(0).u32(0).u32(1).zeros(44);
    d.u32(32).u32(pfFlags);
    if (fourCc != nullptr)
        d.text(fourCc);
    else
        d.u32(0);
    d.u32(bits).u32(r).u32(g).u32(b).u32(a);
    d.u32(0x1000).zeros(16);
    return d;
}

// The first call, with no buffer, only reports the size needed and the second writes into it; a
// row stride of 0 lets libpng derive rows from width and format.
inline Bytes pngBytes(png_image& image, const void* pixels, const void* colormap)
{
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
    out.resize(size);
    return out;
}

struct JpegOptions {
    bool progressive = false;
    bool arithmetic = false;
    int components = 3;            // 1 grey, 3 RGB, 4 CMYK; the samples hold this many per pixel
    // Counted in MCUs; 0 writes no restart markers.
    unsigned restartInterval = 0;
    int quality = 98;
    std::vector<jpeg_scan_info> scans;   // a scan script of its own when not empty
};

// rgb must hold w x h x components samples row after row; row y starts at y x w x components.
inline Bytes jpegBytes(int w, int h, const std::vector<std::uint8_t>& rgb, const JpegOptions& options = {})
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = options.components;
    info.in_color_space = options.components == 1 ? JCS_GRAYSCALE : options.components == 4 ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults resets quality, restarts, scans and coding, so every option is applied
    // after it; it also reads in_color_space, which must be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    info.restart_interval = options.restartInterval;
    if (options.progressive)
        jpeg_simple_progression(&info);
    // A scan script replaces the one jpeg_simple_progression set; scan_info points into options,
    // which outlives the compression.
    if (!options.scans.empty()) {
        info.scan_info = options.scans.data();
        info.num_scans = static_cast<int>(options.scans.size());
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * w * options.components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // The bytes are copied out before the buffer jpeg_mem_dest allocated is released.
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// Rewrites the width and height in the file's frame header (baseline or progressive).
inline Bytes withJpegSize(Bytes file, unsigned width, unsigned height)
{
    // Starts past the 2-byte start marker, and i + 9 < size keeps i + 8 in range. After FF, the
    // marker, 2 length bytes and a precision byte, height sits big-endian at i + 5 and width at i
    // + 7.
    for (std::size_t i = 2; i + 9 < file.size(); ++i) {
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2 || file[i + 1] == 0xC9 ||
                                file[i + 1] == 0xCA)) {
            file[i + 5] = static_cast<std::uint8_t>(height >> 8);
            file[i + 6] = static_cast<std::uint8_t>(height);
            file[i + 7] = static_cast<std::uint8_t>(width >> 8);
            file[i + 8] = static_cast<std::uint8_t>(width);
            return file;
        }
    }
    ADD_FAILURE() << "no frame header";
    return file;
}

// The CRC of a PNG chunk (over its type and data).
inline std::uint32_t pngCrc(const std::uint8_t* p, std::size_t n)
{
    // Bitwise CRC-32 with the reflected polynomial PNG uses; 0u - (c & 1u) is all ones only when
    // the low bit is set, so the polynomial is applied only then.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// A PNG made chunk by chunk: IHDR of the size and format given, one IDAT of `idat` as it
// stands, IEND.
inline Bytes pngFile(std::uint32_t width, std::uint32_t height, unsigned depth, unsigned colourType,
                     const Bytes& idat)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each chunk is a big-endian length, the 4-byte type, the data, and a CRC over type and data
    // that starts at start.
    auto chunk = [&](const char* type, const Bytes& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<std::uint8_t>(data.size() >> shift));
        const std::size_t start = file.size();
        file.insert(file.end(), type, type + 4);
        file.insert(file.end(), data.begin(), data.end());
        const std::uint32_t crc = pngCrc(file.data() + start, file.size() - start);
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<std::uint8_t>(crc >> shift));
    };
    Bytes ihdr;
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
    // Compression, filter and interlace are all 0, so with 8 size bytes, depth and colour type the
    // IHDR data is 13 bytes.
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return file;
}

// Rewrites the width and height in the file's IHDR chunk, with its CRC.
inline Bytes withPngSize(Bytes file, std::uint32_t width, std::uint32_t height)
{
    // IHDR is first: after the 8-byte signature and 4-byte length, its type sits at 12, width at
    // 16 and height at 20, and its 13 data bytes end at 29, where the CRC over the 17 bytes from
    // 12 goes.
    auto put = [&](std::size_t at, std::uint32_t v) {
        file[at] = static_cast<std::uint8_t>(v >> 24);
        file[at + 1] = static_cast<std::uint8_t>(v >> 16);
        file[at + 2] = static_cast<std::uint8_t>(v >> 8);
        file[at + 3] = static_cast<std::uint8_t>(v);
    };
    put(16, width);
    put(20, height);
    put(29, pngCrc(file.data() + 12, 17));
    return file;
}

} // namespace image_testing
