#pragma once
// The in-memory form of one screensaver script: sprites own paths, paths own points,
// points (and slides) own effect tables. Plain value records: copies are deep.

#include <string>
#include <vector>

// One entry of an effect table. An entry carries a number when `text` is "null",
// otherwise a text that begins with "S". Code -1 marks a free slot.
struct ScriptEffect {
    int code = -1;
    int value = 0;
    std::string text = "null";
};

using EffectTable = std::vector<ScriptEffect>;

struct ScriptPoint {
    int spare1 = 0;
    EffectTable effects;
    float x = 0;            // frame pixels in the script; world units once the player has loaded it
    float y = 0;
    float z = 0;            // set by the player's conversion to world units
    int auxA = 0;           // carried through, no meaning at run time
    int auxB = 100;
    int spare2 = 0;
    int spare3 = 0;
    int spare4 = 0;
    std::string sound;      // "path|repeat", empty for none
    bool skip = false;      // the library's writer leaves skipped points out
    int spare5 = 0;
    bool spareFlag = false;
    int soundId = -1;       // index of the loaded sound in the player, -1 for none
};

struct ScriptPath {
    std::string name;
    std::string reservedText;
    int inUse = 1;          // the library's writer leaves paths with 0 out
    std::vector<ScriptPoint> points;
};

struct ScriptSprite {
    std::string description;   // font name of a text sprite
    std::string reservedText1;
    std::string name;          // the text shown by a text sprite
    std::string image;         // image path, or "Text"
    std::string reservedText2;
    int reservedInt1 = 0;
    int reservedInt2 = 0;
    double speed = 0.0;
    int pathCount = 0;
    int height = 0;
    int width = 0;
    // Set by no reader; starts at 1 so that a sprite the reader built is written back.
    int inUse = 1;
    std::vector<ScriptPath> paths;
};

struct ScriptSlide {
    std::string image;
    std::string text1;
    std::string text2;
    std::string imageCopy;
    EffectTable effects;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int value4 = 2000;
    int value5 = 0;
    int value6 = 0;
    std::vector<std::string> extraTexts;
};

// The slide that a new slideshow or an added slide starts with.
inline ScriptSlide defaultSlide()
{
    ScriptSlide slide;
    slide.value1 = 300;
    slide.value2 = 300;
    slide.value3 = 0;
    slide.value4 = 2000;
    return slide;
}

struct Slideshow {
    int count = 1;
    std::vector<ScriptSlide> slides;

    Slideshow() = default;
    // `slideCount` default slides; the count stays 1.
    explicit Slideshow(int slideCount) : slides(static_cast<std::size_t>(slideCount > 0 ? slideCount : 0), defaultSlide()) {}
};

// The sprite's text is drawn with a font instead of an image.
inline constexpr const char* kTextSpriteImage = "Text";
