/*
 * Opens a font face for a FontRequest through SDL_ttf, sized so its cell height matches the
 * requested height, and draws single lines of text as white RGBA images. The face comes from
 * resolveFace; the pixel size comes from the face's metric tables when readSfntMetrics can read
 * them, otherwise by measuring. A requested width becomes a horizontal stretch factor that
 * render() applies by resampling each drawn line. textSpriteFontRequest turns a point size and
 * style flags into such a request.
 */
#include "platform/font/font.h"

#include "platform/font/font_face_resolver.h"
#include "platform/font/sfnt_metrics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace platform {

namespace {
// SDL_ttf is started on first need and left running.
bool ensureTtf()
{
    if (TTF_WasInit() > 0)
        return true;
    return TTF_Init() == 0;
}

TTF_Font* asTtf(void* f)
{
    return static_cast<TTF_Font*>(f);
}

} // namespace

FontRequest textSpriteFontRequest(const std::string& face, int size, bool bold, bool italic,
                                  bool underline, bool strikeout)
{
    FontRequest r;
    r.face = face;
    // In 64 bits: twice a size near the int range's end does not wrap to a small height.
    r.height = static_cast<int>(std::clamp<long long>(2LL * size, INT_MIN, INT_MAX));
    // The double product is truncated: size 12 gives height 24 and width 6.
    r.width = static_cast<int>(size * 0.58);
    // open() treats a weight of 600 or more as bold.
    r.weight = bold ? 600 : 400;
    r.italic = italic;
    r.underline = underline;
    r.strikeout = strikeout;
    return r;
}

std::unique_ptr<Font> Font::open(const FontRequest& request)
{
    // Heights outside 1 to kMaxCellHeight, or no SDL_ttf, give no font.
    if (request.height <= 0 || request.height > kMaxCellHeight || !ensureTtf())
        return nullptr;
    const bool wantBold = request.weight >= 600;
    const auto face = resolveFace(request.face, request.weight, request.italic);
    if (!face)
        return nullptr;

    // The pixel size of the em that gives the requested cell height.
    const auto metrics = readSfntMetrics(face->file, face->index);
    int pixelsPerEm = request.height;
    if (metrics) {
        // Height 24 with 2048 units per em and ascent plus descent of 2400 gives 24 x 2048 / 2400
        // = 20.48, rounded to 20.
        pixelsPerEm = static_cast<int>(std::lround(static_cast<double>(request.height) *
                                                   metrics->unitsPerEm /
                                                   (metrics->winAscent + metrics->winDescent)));
    }
    pixelsPerEm = std::max(pixelsPerEm, 1);
    TTF_Font* ttf = TTF_OpenFontIndex(face->file.c_str(), pixelsPerEm, face->index);
    if (ttf == nullptr)
        return nullptr;
    if (!metrics) {
        // Without the tables, meet the cell height by measuring.
        const int measured = TTF_FontHeight(ttf);
        if (measured > 0 && measured != request.height) {
            // Integer scaling: 24 pixels per em measuring 28 for a wanted 24 gives 576 / 28 = 20.
            pixelsPerEm = std::max(1, pixelsPerEm * request.height / measured);
            TTF_SetFontSize(ttf, pixelsPerEm);
        }
    }

    int style = TTF_STYLE_NORMAL;
    // Emboldening is only asked for when the resolved face is not already bold; italic works the
    // same way.
    if (wantBold && !face->bold)
        style |= TTF_STYLE_BOLD;   // no bold face: embolden the regular one
    if (request.italic && !face->italic)
        style |= TTF_STYLE_ITALIC;
    if (request.underline)
        style |= TTF_STYLE_UNDERLINE;
    if (request.strikeout)
        style |= TTF_STYLE_STRIKETHROUGH;
    TTF_SetFontStyle(ttf, style);

    std::unique_ptr<Font> font(new Font());
    font->font_ = ttf;
    font->family_ = face->family;
    if (request.width > 0) {
        double natural = 0;
        if (metrics) {
            // With an average width of 1000 units, 20 pixels per em and 2048 units per em, natural
            // is about 9.77, so a width of 6 gives a stretch of about 0.61.
            natural = sizingAverageWidth(*metrics) * pixelsPerEm / metrics->unitsPerEm;
        } else {
            int w = 0;
            int h = 0;
            if (TTF_SizeUTF8(ttf, "x", &w, &h) == 0)
                natural = w;
        }
        if (natural > 0)
            font->stretch_ = request.width / natural;
    }
    return font;
}

Font::~Font()
{
    if (font_ != nullptr)
        TTF_CloseFont(asTtf(font_));
}

int Font::cellHeight() const
{
    return TTF_FontHeight(asTtf(font_));
}

Image Font::render(std::string_view text) const
{
    Image image;
    if (text.empty())
        return image;
    const std::string line(text);
    // Measured first: a line too large to hold as an image is not drawn.
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(asTtf(font_), line.c_str(), &w, &h) != 0 ||
        !imageSizeAllowed(static_cast<std::int64_t>(std::ceil(w * std::max(stretch_, 1.0))) + 1, h))
        return image;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(asTtf(font_), line.c_str(), SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr)
        return image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr)
        return image;
    image.allocate(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, image.pixel(0, y));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // A 100-pixel line with stretch 0.61 becomes 61 pixels wide; the width is never below 1.
    const int width = std::max(1, static_cast<int>(std::lround(image.width * stretch_)));
    if (width != image.width)
        return resampleImage(image, width, image.height);
    return image;
}

} // namespace platform
