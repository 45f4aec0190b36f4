#pragma once
// The records of the document that the editor window holds: sprites own paths, paths own
// points, points own their effect entries. Assigning a record copies it deeply; only the two
// canvas objects of a point are shared by the copy.

#include "editor/forms/doc_list.h"
#include "editor/forms/object_array.h"
#include "editor/forms/vb_variant.h"

#include <cstdint>
#include <string>

namespace editor {

struct EffectEntry {
    std::int16_t id = 0;   // effect code; 99 is the style of a text sprite
    forms::Variant value;  // the number, used when text is empty
    std::string text;      // a text value starting with "S", or empty
    bool operator==(const EffectEntry&) const = default;
};

using EffectList = forms::DocList<EffectEntry>;

struct PointRecord {
    EffectList effects;
    std::string loadedEffectText;  // the effect text as read from the script
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t auxA = 0;
    std::int16_t auxB = 0;
    std::string sound;  // sound file path, "|" and a loop value; empty for none
    bool skip = false;
    // The point's segment (to the next point) and box on the canvas, set by the full redraw;
    // a handle that outlived its object reads as "not loaded".
    forms::ObjectHandle canvasLine;
    forms::ObjectHandle canvasBox;
    bool operator==(const PointRecord&) const = default;
};

struct PathRecord {
    std::string name;
    std::int16_t inUse = 0;
    forms::DocList<PointRecord> points;
    bool operator==(const PathRecord&) const = default;
};

struct SpriteRecord {
    std::string description;  // for a text sprite the font name
    std::string name;         // for a text sprite the text shown
    std::string image;        // "No Image", a file path, or "Text" for a text sprite
    double speed = 0;
    std::int16_t pathCount = 0;
    std::int16_t imageHeight = 0;
    std::int16_t imageWidth = 0;
    forms::DocList<PathRecord> paths;
    std::int16_t spriteID = 0;
    bool operator==(const SpriteRecord&) const = default;
};

using SpriteList = forms::DocList<SpriteRecord>;

// The literal image of a text sprite.
inline constexpr const char* kTextSpriteImage = "Text";

}  // namespace editor
