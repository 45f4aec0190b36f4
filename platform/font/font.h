#pragma once
// A font made by the rule of the system the shows were designed on: a cell height and an
// average character width in pixels, a weight, and italic, underline and strikeout.

#include "platform/image/image.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct FontRequest {
    std::string face;
    int height = 0;        // cell height in pixels (ascent plus descent)
    int width = 0;         // average character width in pixels; 0 keeps the face's own
    int weight = 400;      // 400 normal, 600 or more drawn bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// The request for a text sprite's font: height 2 x size, average width size x 0.58 cut
// toward zero, weight 600 when bold.
FontRequest textSpriteFontRequest(const std::string& face, int size, bool bold, bool italic,
                                  bool underline, bool strikeout);

// Tallest cell a font is made with: four times the frame's height.
inline constexpr int kMaxCellHeight = 3072;

class Font {
public:
    // Nothing when no face can be had or the request has no usable height (none, or
    // above kMaxCellHeight).
    static std::unique_ptr<Font> open(const FontRequest& request);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The text (UTF-8) on one line, white, with coverage as alpha, stretched to the
    // requested average width; an empty image for an empty text, and for a line too large
    // for an image (imageSizeAllowed).
    Image render(std::string_view text) const;

    int cellHeight() const;
    // Horizontal scale applied to the face's natural shapes to meet the average width.
    double stretch() const { return stretch_; }
    const std::string& family() const { return family_; }

private:
    Font() = default;
    void* font_ = nullptr;   // TTF_Font
    double stretch_ = 1.0;
    std::string family_;
};

} // namespace platform
