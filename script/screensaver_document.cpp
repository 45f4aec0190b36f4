/*
 * Holds one loaded screensaver's sprites, slideshow, name, music and background colour. Every
 * indexed accessor goes through the bounds-checked at() of std::vector, so a bad index throws
 * std::out_of_range instead of reaching memory. The getters return copies, so changes must be
 * written back through the matching setter. spriteCount and slideshow.count are kept apart from
 * the vectors' sizes, and only some builders move them.
 */
#include "screensaver_document.h"

#include <iostream>

namespace {

// A negative index becomes a huge size_t, so at() rejects it: at(-1) gives SIZE_MAX and throws
// rather than reaching the last element.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

} // namespace

ScreensaverDocument::ScreensaverDocument(std::string scrName) : name(std::move(scrName)) {}

ScreensaverDocument::ScreensaverDocument(std::string scrName, std::string scrMusic)
    : name(std::move(scrName)), music(std::move(scrMusic))
{
}

ScreensaverDocument::ScreensaverDocument(std::string scrName, std::string scrMusic, int count)
    : name(std::move(scrName)), music(std::move(scrMusic)), spriteCount(count)
{
}

// addSlides leaves slideshow.count at its default of 1, unlike addSlide.
ScreensaverDocument::ScreensaverDocument(int slideCount) : isSlideshow(1) { addSlides(slideCount); }

ScriptSprite ScreensaverDocument::getSprite(int i) const { return sprites.at(at(i)); }
void ScreensaverDocument::setSprite(const ScriptSprite& sprite, int i) { sprites.at(at(i)) = sprite; }

void ScreensaverDocument::addSprite()
{
    sprites.emplace_back();
    ++spriteCount;
}

void ScreensaverDocument::addSprite(const ScriptSprite& sprite)
{
    sprites.push_back(sprite);
    ++spriteCount;
}

// Appends spriteCount default sprites after any already present and leaves the count as it is;
// after the three-argument constructor with count 3, this yields three sprites.
void ScreensaverDocument::addDefaultSprites()
{
    for (int n = 0; n < spriteCount; ++n)
        sprites.emplace_back();
}

ScriptPath ScreensaverDocument::getPath(int i, int j) const { return sprites.at(at(i)).paths.at(at(j)); }

void ScreensaverDocument::setPath(int i, int j, const ScriptPath& path) { sprites.at(at(i)).paths.at(at(j)) = path; }

ScriptPoint ScreensaverDocument::getPoint(int i, int j, int k) const
{
    return sprites.at(at(i)).paths.at(at(j)).points.at(at(k));
}

void ScreensaverDocument::setPoint(int i, int j, int k, const ScriptPoint& point)
{
    sprites.at(at(i)).paths.at(at(j)).points.at(at(k)) = point;
}

void ScreensaverDocument::addSlides(int n)
{
    for (int s = 0; s < n; ++s)
        slideshow.slides.push_back(defaultSlide());
}

void ScreensaverDocument::addSlide()
{
    slideshow.slides.push_back(defaultSlide());
    // The count grows by one for each slide added here, on top of its starting 1.
    ++slideshow.count;
}

ScriptSlide ScreensaverDocument::getSlide(int i) const { return slideshow.slides.at(at(i)); }

void ScreensaverDocument::setSlide(const ScriptSlide& slide, int i)
{
    // -1 is what findSlide returns for no match, so a failed look-up passes straight through; any
    // other negative index still throws.
    if (i != -1)
        slideshow.slides.at(at(i)) = slide;
}

int ScreensaverDocument::findSlide(const std::string& text) const
{
    for (std::size_t i = 0; i < slideshow.slides.size(); ++i)
        if (slideshow.slides[i].text1 == text)
            return static_cast<int>(i);
    return -1;
}

int ScreensaverDocument::findSprite(const std::string& text) const
{
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].name == text)
            return static_cast<int>(i);
    return -1;
}

int ScreensaverDocument::findPath(const std::string& text, int i) const
{
    const std::vector<ScriptPath>& paths = sprites.at(at(i)).paths;
    for (std::size_t j = 0; j < paths.size(); ++j)
        if (paths[j].name == text)
            return static_cast<int>(j);
    return -1;
}

void ScreensaverDocument::printHeader() const
{
    std::cout << '\n' << std::flush << "ScreenSaver Name: " << '\n' << std::flush
              << "ScreenSaver Description: " << '\n' << std::flush;
}
