/*
 * Runs a sprite's per-frame changes and the small conversions the renderer reads. update()
 * advances the fade and the colour change, clamps, follows the path, animates the sheet, then
 * clamps again for the renderer. The take methods hand out one-shot requests and clear them. The
 * trail helpers record positions and weight their ghosts.
 */
#include "player/runtime/sprite.h"

#include "player/runtime/number_text.h"

#include <algorithm>
#include <cstdint>

void Sprite::update()
{
    // Fade: a fade-in stops at 1; a fade-out may overshoot below 0, which step() lifts to 0.
    if (alpha < 1.0f && alphaStep > 0.0f) {
        alpha = std::min(alpha + alphaStep, 1.0f);
    } else if (alpha > -1.0f && alphaStep < 0.0f) {
        alpha += alphaStep;
    }

    // ChangeColor adds colorStep to both colours once per frame for colorFadeFrames frames;
    // saturatingAdd keeps the int sum from overflowing before the clamp.
    if (colorFadeFrames > 0) {
        --colorFadeFrames;
        textColor = {saturatingAdd(textColor.red, colorStep.red), saturatingAdd(textColor.green, colorStep.green),
                     saturatingAdd(textColor.blue, colorStep.blue)};
        color = {saturatingAdd(color.red, colorStep.red), saturatingAdd(color.green, colorStep.green),
                 saturatingAdd(color.blue, colorStep.blue)};
    }
    textColor = clampRgb(textColor);
    color = clampRgb(color);

    step();
    stepAnimation();
    // The point effects of this step (SetColor, Transparency) may leave values the renderer
    // cannot draw; it reads them before the next update.
    clampDrawState();
}

void Sprite::clampDrawState()
{
    if (!(alpha >= 0.0f))   // also catches NaN
        alpha = 0.0f;
    if (alpha > 1.0f)
        alpha = 1.0f;
    textColor = clampRgb(textColor);
    color = clampRgb(color);
}

std::uint32_t Sprite::textColorARGB() const
{
    // Alpha 0.5 gives 127.5 and truncates to 127; the mask keeps only the low byte.
    const std::uint32_t a = static_cast<std::uint32_t>(truncateToInt(static_cast<float>(alpha * 255.0))) & 0xFFu;
    return (a << 24) | ((static_cast<std::uint32_t>(textColor.red) & 0xFFu) << 16) |
           ((static_cast<std::uint32_t>(textColor.green) & 0xFFu) << 8) |
           (static_cast<std::uint32_t>(textColor.blue) & 0xFFu);
}

int Sprite::takePendingSound()
{
    const int sound = pendingSound;
    pendingSound = -1;
    return sound;
}

Rgb Sprite::takeAmbientDelta()
{
    const Rgb delta = pendingAmbientDelta;
    pendingAmbientDelta = {0, 0, 0};
    return delta;
}

void Sprite::sampleTrail()
{
    // A position is recorded only once framesSinceTrailSample, which computeWorldMatrix counts up,
    // reaches trailInterval; a length of 0 or less keeps no positions.
    if (!trailOn || framesSinceTrailSample < trailInterval)
        return;
    framesSinceTrailSample = 0;
    trail.push_back(position);
    const std::size_t keep = trailLength > 0 ? static_cast<std::size_t>(trailLength) : 0;
    while (trail.size() > keep)
        trail.pop_front();
}

float Sprite::trailGhostAlpha(std::size_t k) const
{
    const double n = static_cast<double>(trail.size());
    // With 3 positions and trailFade 10, ghost 0 gets (-4 x 10 + 255) / 255 ≈ 0.84 and ghost 2
    // gets 235/255 ≈ 0.92, so newer ghosts are more opaque.
    const double a = ((static_cast<double>(k) - n - 1.0) * trailFade + 255.0) / 255.0;
    if (!(a >= 0.0))
        return 0.0f;
    return static_cast<float>(std::min(a, 1.0));
}

Rgb Sprite::unpackColor(int packed)
{
    const auto v = static_cast<std::uint32_t>(packed);
    // 0x0000FF gives red 255; a blue above 255 is brought into range by clampDrawState at the end
    // of the update.
    return {static_cast<int>(v & 0xFFu), static_cast<int>((v & 0xFFFFu) >> 8), static_cast<int>(v >> 16)};
}
