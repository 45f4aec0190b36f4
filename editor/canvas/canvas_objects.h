#pragma once
// The objects drawn on the point-editing canvas: shapes (point boxes, the selection marker),
// lines (path segments, image outline, guidelines) and labels (sprite names). They are light
// values with the properties the canvas code writes and reads; the editor window paints them.
//
// Every setter tells the scene only when the value really changes, so that writing the same
// position again (the selection marker is placed on every timer tick) costs no repaint.

#include <cstdint>
#include <string>

namespace canvas {

// A colour number: red + 256 x green + 65536 x blue; numbers with the top bit set name a
// colour of the system (kApplicationWorkspace).
using ColorNumber = std::int64_t;
inline constexpr ColorNumber kBlack = 0x000000;
inline constexpr ColorNumber kRed = 0x0000FF;
inline constexpr ColorNumber kWhite = 0xFFFFFF;
inline constexpr ColorNumber kApplicationWorkspace = 0x8000000C;

enum class BorderStyle { Transparent = 0, Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5 };

struct LabelFont {
    std::string name = "MS Sans Serif";
    double size = 12;  // points
    bool bold = false;
    bool strikethrough = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const LabelFont&) const = default;
};

struct LabelSize {
    float width = 0;
    float height = 0;
};

// What the objects need of the scene they belong to.
class SceneLink {
public:
    virtual void changed() = 0;
    // Whether a label may take this font name.
    virtual bool fontInstalled(const std::string& name) const = 0;
    // Size in pixels of a label that fits its caption, border included.
    virtual LabelSize measure(const std::string& caption, const LabelFont& font) const = 0;

protected:
    ~SceneLink() = default;
};

class CanvasObject {
public:
    bool visible() const { return visible_; }
    void setVisible(bool visible) { assign(visible_, visible); }

    // The scene told of changes; objects of no scene tell no one.
    void attach(SceneLink* link) { link_ = link; }

protected:
    template <class T>
    bool assign(T& member, const T& value) {
        if (member == value) return false;
        member = value;
        if (link_) link_->changed();
        return true;
    }
    SceneLink* link_ = nullptr;

private:
    bool visible_ = false;
};

// An object drawn with a border or line of a style, colour and width.
class BorderedObject : public CanvasObject {
public:
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style) { assign(borderStyle_, style); }
    ColorNumber borderColor() const { return borderColor_; }
    void setBorderColor(ColorNumber color) { assign(borderColor_, color); }
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width) { assign(borderWidth_, width); }

private:
    BorderStyle borderStyle_ = BorderStyle::Solid;
    ColorNumber borderColor_ = kBlack;
    int borderWidth_ = 1;
};

// A rectangle or circle; the point boxes and the selection marker.
class CanvasShape : public BorderedObject {
public:
    enum class Kind { Rectangle, Circle };

    Kind kind() const { return kind_; }
    void setKind(Kind kind) { assign(kind_, kind); }
    float left() const { return left_; }
    void setLeft(float left) { assign(left_, left); }
    float top() const { return top_; }
    void setTop(float top) { assign(top_, top); }
    float width() const { return width_; }
    void setWidth(float width) { assign(width_, width); }
    float height() const { return height_; }
    void setHeight(float height) { assign(height_, height); }
    bool filled() const { return filled_; }
    void setFilled(bool filled) { assign(filled_, filled); }
    ColorNumber fillColor() const { return fillColor_; }
    void setFillColor(ColorNumber color) { assign(fillColor_, color); }

private:
    Kind kind_ = Kind::Rectangle;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
    bool filled_ = false;
    ColorNumber fillColor_ = kBlack;
};

// A straight line between two ends; ends lie between pixels (a box centre is x + 8.5).
class CanvasLine : public BorderedObject {
public:
    float x1() const { return x1_; }
    void setX1(float v) { assign(x1_, v); }
    float y1() const { return y1_; }
    void setY1(float v) { assign(y1_, v); }
    float x2() const { return x2_; }
    void setX2(float v) { assign(x2_, v); }
    float y2() const { return y2_; }
    void setY2(float v) { assign(y2_, v); }

private:
    float x1_ = 0;
    float y1_ = 0;
    float x2_ = 0;
    float y2_ = 0;
};

// A label that sizes itself to its caption: white, with a single border and centred text.
class CanvasLabel : public CanvasObject {
public:
    // Sizes read as the player reads them from a text sprite's style.
    static constexpr double kMaxFontSize = 500;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption) {
        if (assign(caption_, caption)) fit();
    }
    const LabelFont& font() const { return font_; }
    // A font that is not installed is refused ("Invalid property value") and the label keeps
    // its font.
    void setFontName(const std::string& name);
    // Sizes above kMaxFontSize read as it.
    void setFontSize(double size);
    void setFontBold(bool on) { setFontMember(font_.bold, on); }
    void setFontStrikethrough(bool on) { setFontMember(font_.strikethrough, on); }
    void setFontItalic(bool on) { setFontMember(font_.italic, on); }
    void setFontUnderline(bool on) { setFontMember(font_.underline, on); }
    ColorNumber foreColor() const { return foreColor_; }
    // A colour number outside 0 to &HFFFFFF that names no system colour is refused.
    void setForeColor(ColorNumber color);
    ColorNumber backColor() const { return backColor_; }
    void setBackColor(ColorNumber color) { assign(backColor_, color); }
    float left() const { return left_; }
    void setLeft(float left) { assign(left_, left); }
    float top() const { return top_; }
    void setTop(float top) { assign(top_, top); }
    // Measured: the caption's size in the label's font.
    float width() const { return width_; }
    float height() const { return height_; }
    // Measures again with the scene (after the label was attached to it).
    void fit();

private:
    template <class T>
    void setFontMember(T& member, const T& value) {
        if (assign(member, value)) fit();
    }

    std::string caption_;
    LabelFont font_;
    ColorNumber foreColor_ = kBlack;
    ColorNumber backColor_ = kWhite;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace canvas
