// What a point's effects do when a sprite arrives there (or, for a sprite that never moves,
// every frame). The codes are applied in one fixed order.

#include "player/runtime/sprite.h"

#include "player/runtime/number_text.h"
#include "script/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFullTurn = 6.2831853f;
constexpr int kMillisecondsPerFrame = 32;

class PointEffects {
public:
    explicit PointEffects(const EffectTable& table) : table_(table) {}

    // A number is present when it is above the absent marker.
    std::optional<int> number(int code) const
    {
        const int v = effectValue(code, table_);
        return v > kNoEffectValue ? std::optional<int>(v) : std::nullopt;
    }
    std::optional<std::string> text(int code) const
    {
        std::string t = effectText(code, table_);
        return t != kNoEffectText ? std::optional<std::string>(std::move(t)) : std::nullopt;
    }
    // The fields of an "S:" text: "S" first, the last field (a placeholder) dropped. Empty when
    // the code is absent or its text has fewer than `count` fields after the "S".
    std::optional<std::vector<std::string>> fields(int code, std::size_t count) const
    {
        const auto t = text(code);
        if (!t)
            return std::nullopt;
        std::vector<std::string> f = splitDropLast(*t, ':');
        if (f.size() < count + 1)
            return std::nullopt;
        return f;
    }
    // The "<...>" groups of an animation text; empty when there are fewer than `count`.
    std::optional<std::vector<std::string>> groups(int code, std::size_t count) const
    {
        const auto t = text(code);
        if (!t)
            return std::nullopt;
        std::vector<std::string> g = extractBetween(*t, '<', '>');
        if (g.size() < count)
            return std::nullopt;
        return g;
    }

private:
    const EffectTable& table_;
};

struct Cell {
    int row;
    int frame;
};

// A "row.frame" group, both 1-based.
Cell readCell(const std::string& group)
{
    const std::vector<std::string> parts = splitFirst(group, '.');
    return {toInt(parts[0]), toInt(parts[1])};
}

int zeroBased(int oneBased) { return saturatingAdd(oneBased, -1); }

} // namespace

void Sprite::applyPointEffects(ScriptPoint point)
{
    const PointEffects effects(point.effects);
    bool moved = false;
    const std::size_t pathCount = scriptSprite ? scriptSprite->paths.size() : 0;

    if (const auto v = effects.number(effect::Delay))
        waitFrames = *v / kMillisecondsPerFrame;

    visible = !effects.number(effect::Invisibility).has_value();

    if (const auto v = effects.number(effect::Rotation)) {
        rotation.z += static_cast<float>(-static_cast<double>(*v)) * kRadiansPerDegree;
        // Kept within one turn either way: a sprite that spins for days keeps its precision.
        rotation.z = std::fmod(rotation.z, kFullTurn);
    }

    if (const auto f = effects.fields(effect::ScaleImage, 2)) {
        pixelSizeFactor.x = static_cast<float>(readDecimal((*f)[1]) * 0.01);
        pixelSizeFactor.y = static_cast<float>(readDecimal((*f)[2]) * 0.01);
        if (scriptSprite)
            setPixelSize(static_cast<float>(scriptSprite->width), static_cast<float>(scriptSprite->height));
    }

    if (const auto v = effects.number(effect::SpeedChange); v && scriptSprite)
        scriptSprite->speed += *v / 500.0;

    if (const auto v = effects.number(effect::BrightenImages)) {
        pendingAmbientDelta = {saturatingAdd(pendingAmbientDelta.red, *v), saturatingAdd(pendingAmbientDelta.green, *v),
                               saturatingAdd(pendingAmbientDelta.blue, *v)};
    }

    if (effects.number(effect::RandomPath) && pathCount > 0)
        pathIndex = std::rand() % static_cast<int>(pathCount);

    if (effects.number(effect::RandomPoint) && pathIndex >= 0 && static_cast<std::size_t>(pathIndex) < pathCount) {
        const std::size_t pointCount = scriptSprite->paths[static_cast<std::size_t>(pathIndex)].points.size();
        if (pointCount > 0) {
            pointIndex = std::rand() % static_cast<int>(pointCount);
            moved = true;
        }
    }

    // A fade of speed 0 completes at the next update.
    if (const auto v = effects.number(effect::FadeOut))
        alphaStep = *v == 0 ? -1.0f : static_cast<float>(-10.0 / *v);
    if (const auto v = effects.number(effect::FadeIn))
        alphaStep = *v == 0 ? 1.0f : static_cast<float>(10.0 / *v);

    if (const auto v = effects.number(effect::SwitchPaths); v && *v >= 1 && static_cast<std::size_t>(*v) <= pathCount) {
        pathIndex = *v - 1;
        pointIndex = 0;
        moved = true;
    }

    if (const auto f = effects.fields(effect::Animation, 5)) {
        // A sheet of 0 columns or rows has one.
        sheetColumns = std::max(1, toInt((*f)[1]));
        sheetRows = std::max(1, toInt((*f)[4]));
        framePixelSize = {static_cast<float>(toInt((*f)[2])), static_cast<float>(toInt((*f)[3]))};
        framesPerCell = static_cast<float>(toInt((*f)[5]) / kMillisecondsPerFrame);
        setPixelSize(framePixelSize.x, framePixelSize.y);
    }

    if (const auto v = effects.number(effect::DarkenImages)) {
        const long long minus = -static_cast<long long>(*v);
        pendingAmbientDelta = {saturatingAdd(pendingAmbientDelta.red, minus),
                               saturatingAdd(pendingAmbientDelta.green, minus),
                               saturatingAdd(pendingAmbientDelta.blue, minus)};
    }

    if (effects.text(effect::StartAnimation)) {
        // A play-once sprite starts its animation once; later arrivals end here.
        if (playOnceState == 2)
            return;
        if (const auto g = effects.groups(effect::StartAnimation, 3)) {
            const Cell first = readCell((*g)[0]);
            const Cell last = readCell((*g)[1]);
            loopsLeft = toInt((*g)[2]);
            startRow = first.row;
            startColumn = first.frame;
            endRow = last.row;
            endColumn = last.frame;
            frameRow = zeroBased(startRow);
            frameColumn = zeroBased(startColumn);
            animating = true;
            frameCountdown = truncateToInt(framesPerCell);
            if (playOnceState == 1)
                playOnceState = 2;
        }
    }

    if (const auto v = effects.number(effect::StopAnimation)) {
        if (*v == 1) {
            frameRow = zeroBased(startRow);
            frameColumn = zeroBased(startColumn);
        }
        animating = false;
    }

    if (const auto v = effects.number(effect::SetAnimationDirection))
        frameStep = *v;

    if (const auto g = effects.groups(effect::SetAnimationPosition, 1)) {
        const Cell cell = readCell((*g)[0]);
        frameRow = zeroBased(cell.row);
        frameColumn = zeroBased(cell.frame);
    }

    // The sound of the point the indices now name: a random or switched path chose another.
    if (effects.number(effect::PlaySound)) {
        if (const ScriptPoint* current = currentPoint())
            pendingSound = current->soundId;
    }

    if (const auto t = effects.text(effect::ChangeImage); t && t->size() >= 2)
        imageName = t->substr(2);

    if (const auto v = effects.number(effect::FlipHorizontally))
        flipHorizontal = *v != 0;
    if (const auto v = effects.number(effect::FlipVertically))
        flipVertical = *v != 0;

    if (const auto v = effects.number(effect::SetColor)) {
        color = unpackColor(*v);
        textColor = color;
    }

    if (const auto v = effects.number(effect::Transparency); v && *v > 0)
        alpha = static_cast<float>(alpha * (100.0 - *v) / 100.0);

    if (const auto f = effects.fields(effect::ChangeColor, 4)) {
        colorStep = {toInt((*f)[1]), toInt((*f)[2]), toInt((*f)[3])};
        colorFadeFrames = toInt((*f)[4]) / kMillisecondsPerFrame;
    }

    if (const auto f = effects.fields(effect::Trail, 3)) {
        trailLength = toInt((*f)[1]);
        trailFade = static_cast<float>(readDecimal((*f)[2]) / 4.0);
        trailInterval = toInt((*f)[3]);
        trailOn = true;
    }

    if (!moved)
        pointIndex = nextPointIndex();
}
