#pragma once
// Documents and label metrics for the canvas tests, without a window.

#include "editor/canvas/canvas_scene.h"
#include "editor/shell/document_records.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace canvas_test {

// Labels measure half the font size per character plus 4, and one and a half times the size
// plus 4; fonts are installed when they are in `installed`.
class FakeLabelMetrics : public canvas::LabelMetrics {
public:
    std::set<std::string> installed{"MS Sans Serif", "Arial", "Times New Roman", "Courier New"};

    bool fontInstalled(const std::string& name) const override { return installed.count(name) != 0; }
    canvas::LabelSize measure(const std::string& caption, const canvas::LabelFont& font) const override {
        return {static_cast<float>(caption.size() * font.size / 2 + 4), static_cast<float>(font.size * 1.5 + 4)};
    }
};

using Points = std::vector<std::pair<int, int>>;

editor::PathRecord path(const std::string& name, const Points& points);
editor::SpriteRecord sprite(const std::string& name, const std::vector<editor::PathRecord>& paths,
                            const std::string& image = "ball.png");
editor::SpriteList document(const std::vector<editor::SpriteRecord>& sprites);

// Three sprites of one path each, with 2, 3 and 1 points:
//   "One"   (10, 20) (110, 20)
//   "Two"   (100, 200) (300, 200) (200, 400)
//   "Three" (500, 600)
editor::SpriteList threeSprites();

// A text sprite whose first point carries the style value (no entry 99 when style is empty).
editor::SpriteRecord textSprite(const std::string& text, const std::string& font, const std::string& style,
                                int x = 50, int y = 60);

}  // namespace canvas_test
