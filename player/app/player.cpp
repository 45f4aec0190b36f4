/*
 * Loads a screensaver's show and turns it into drawable sprites. load has the package extracted,
 * feeds its script to the processor and lets through only the records the sprite show names. For a
 * sprite show it then copies the sprites, name, music and background into document, shifts the
 * points by their offset effects and converts them to world coordinates. imageFiles and
 * buildSprites read document, which load fills.
 */
#include "player/app/player.h"

#include "script/effects.h"

#include <functional>
#include <set>

namespace {
bool isTextSprite(const ScriptSprite& sprite)
{
    return sprite.image == kTextSpriteImage;
}
} // namespace

std::uint32_t backgroundColorOf(int red, int green, int blue)
{
    // The top byte is always 0xFF and each channel keeps only its low 8 bits: (255, 128, 0) gives
    // 0xFFFF8000, and a red of 300 counts as 44.
    return 0xFF000000u | ((static_cast<std::uint32_t>(red) & 0xFFu) << 16) |
           ((static_cast<std::uint32_t>(green) & 0xFFu) << 8) | (static_cast<std::uint32_t>(blue) & 0xFFu);
}

namespace {
// The bare names of every media file the script's show uses: the pictures of its image
// sprites, the sounds of their points and the music.
std::set<std::string, std::less<>> mediaNamesOf(const ScriptProcessor& processor)
{
    // The comparator is transparent, so duplicate names collapse and the filter can look up a
    // string_view without building a string.
    std::set<std::string, std::less<>> names;
    if (processor.mode != 1)
        return names;   // only sprite shows are played
    auto addSound = [&](const std::string& spec) {
        const std::vector<std::string> parts = splitFirst(spec, '|');
        // Only the first part of the split spec is taken as a file name; an empty first part adds
        // no name.
        if (!parts[0].empty())
            names.insert(fileNameOf(parts[0]));
    };
    for (const ScriptSprite& sprite : processor.sprites) {
        if (!isTextSprite(sprite))
            names.insert(fileNameOf(sprite.image));
        for (const ScriptPath& path : sprite.paths)
            for (const ScriptPoint& point : path.points)
                addSound(point.sound);
    }
    if (processor.music != "none")
        addSound(processor.music);
    return names;
}
} // namespace

bool Player::load(const std::filesystem::path& screensaverFile, const std::filesystem::path& folder,
                  const StopCheck& stop)
{
    // The script comes before the records: it is read first, and only the records it names
    // are written. A package of a million records the show never names costs no file.
    processor.stop = stop;
    bool scriptRead = false;
    std::set<std::string, std::less<>> names;
    // names lives in load rather than in the callback, so the filter's reference to it stays valid
    // after the callback returns.
    ScriptProcessor::extractPackage(screensaverFile, folder, stop, [&](std::string_view script) -> RecordFilter {
        processor.inputScriptText(script);
        scriptRead = true;
        // A script with errors lets no record through.
        if (processor.errorFlag == 1)
            return [](std::string_view) { return false; };
        names = mediaNamesOf(processor);
        return [&names](std::string_view name) { return names.contains(name); };
    });
    processor.stop = {};
    if (!scriptRead)
        processor.errorFlag = 1;   // the screensaver file could not be read
    // Failure when stop asks for it or on a script error; a show that is not a sprite show still
    // returns true and leaves document as it was.
    if ((stop && stop()) || processor.errorFlag == 1)
        return false;
    if (processor.mode == 1) {
        document.sprites = processor.sprites;
        document.name = processor.name;
        document.music = processor.music;
        document.bgRed = processor.bgRed;
        document.bgBlue = processor.bgBlue;
        document.bgGreen = processor.bgGreen;
        backgroundColor = backgroundColorOf(document.bgRed, document.bgGreen, document.bgBlue);
        // Offsets are added while the points are still in script pixels, so they must come before
        // the conversion to world coordinates.
        applyOffsets();
        toWorldCoordinates();
    }
    return true;
}

void Player::applyOffsets()
{
    for (ScriptSprite& sprite : document.sprites)
        for (ScriptPath& path : sprite.paths)
            for (ScriptPoint& point : path.points) {
                int v = effectValue(effect::XOffset, point.effects);
                // Only a value above kNoEffectValue is taken as an offset; otherwise that
                // coordinate is left as it is.
                if (v > kNoEffectValue)
                    point.x += static_cast<float>(v);
                v = effectValue(effect::YOffset, point.effects);
                if (v > kNoEffectValue)
                    point.y += static_cast<float>(v);
            }
}

void Player::toWorldCoordinates()
{
    // This sprite only carries camera_ for screenToWorld and is dropped when the method returns.
    Sprite scratch;
    scratch.setCamera(camera_);
    for (ScriptSprite& sprite : document.sprites) {
        if (isTextSprite(sprite))
            continue;   // text sprites stay in pixels
        for (ScriptPath& path : sprite.paths)
            for (ScriptPoint& point : path.points) {
                // Each point is taken at depth 0; where screenToWorld gives no result, the point
                // keeps its pixel coordinates.
                if (const auto world = scratch.screenToWorld(point.x, point.y, 0.0f)) {
                    point.x = world->x;
                    point.y = world->y;
                    point.z = world->z;
                }
            }
    }
}

std::vector<std::string> Player::imageFiles() const
{
    std::vector<std::string> names;
    // One name per image sprite, in sprite order; unlike the set used during extraction, a picture
    // used twice appears twice.
    for (const ScriptSprite& sprite : document.sprites)
        if (!isTextSprite(sprite))
            names.push_back(fileNameOf(sprite.image));
    return names;
}

std::vector<Sprite> Player::buildSprites()
{
    std::vector<Sprite> sprites;
    sprites.reserve(document.sprites.size());
    for (ScriptSprite& record : document.sprites) {
        Sprite sprite;
        // The sprite is given the address of its record in document.sprites, not a copy of it.
        sprite.setScriptSprite(&record);
        const ScriptPoint* first = nullptr;
        // The start point is the first point of the first path; without one, the sprite keeps its
        // default position.
        if (!record.paths.empty() && !record.paths.front().points.empty())
            first = &record.paths.front().points.front();
        if (!isTextSprite(record)) {
            sprite.setImageName(fileNameOf(record.image));
        } else {
            sprite.setIsText(true);
            sprite.setText(record.name);
            sprite.setFontFace(record.description);
            // Without a first point there is no style: its fields keep their defaults.
            const std::string style = first != nullptr ? effectText(effect::TextStyle, first->effects)
                                                       : std::string(kNoEffectText);
            sprite.setTextStyle(splitKeepLast(style, ':'));
        }
        if (first != nullptr)
            sprite.setPosition(first->x, first->y, first->z);
        // Exactly one path with one point: a speed of zero or less makes the sprite stationary,
        // and any other speed plays it once (state 1).
        if (record.paths.size() == 1 && record.paths.front().points.size() == 1) {
            if (record.speed <= 0)
                sprite.setStationary(true);
            else
                sprite.setPlayOnceState(1);
        }
        sprite.setPixelSize(static_cast<float>(record.width), static_cast<float>(record.height));
        sprites.push_back(sprite);
    }
    return sprites;
}
