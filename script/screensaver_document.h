#pragma once
// The player's copy of the loaded screensaver, with accessors that hand out copies,
// look-ups by name and builders of default sprites and slides.

#include "records.h"

#include <string>
#include <vector>

class ScreensaverDocument {
public:
    int bgRed = 0;
    int bgBlue = 0;
    int bgGreen = 0;
    std::vector<ScriptSprite> sprites;
    Slideshow slideshow;
    int isSlideshow = 0;
    std::string name;
    std::string music;
    int spriteCount = 0;

    ScreensaverDocument() = default;
    explicit ScreensaverDocument(std::string scrName);
    ScreensaverDocument(std::string scrName, std::string scrMusic);
    ScreensaverDocument(std::string scrName, std::string scrMusic, int count);
    // A slideshow document of `slideCount` default slides.
    explicit ScreensaverDocument(int slideCount);

    ScriptSprite getSprite(int i) const;
    void setSprite(const ScriptSprite& sprite, int i);
    void addSprite();
    void addSprite(const ScriptSprite& sprite);
    void addDefaultSprites();
    void initSprites() { addDefaultSprites(); }

    ScriptPath getPath(int i, int j) const;
    void setPath(int i, int j, const ScriptPath& path);
    ScriptPoint getPoint(int i, int j, int k) const;
    void setPoint(int i, int j, int k, const ScriptPoint& point);

    std::vector<ScriptSprite> getSprites() const { return sprites; }
    void setSprites(const std::vector<ScriptSprite>& list) { sprites = list; }
    std::string getName() const { return name; }
    void setName(const std::string& text) { name = text; }
    std::string getMusic() const { return music; }
    void setMusic(const std::string& text) { music = text; }
    Slideshow getSlideshow() const { return slideshow; }
    void setSlideshow(const Slideshow& show) { slideshow = show; }

    void addSlides(int n);
    void addSlide();
    ScriptSlide getSlide(int i) const;
    void setSlide(const ScriptSlide& slide, int i);   // an index of -1 changes nothing

    // Index of the first match by exact name, -1 when there is none.
    int findSlide(const std::string& text) const;
    int findSprite(const std::string& text) const;
    int findPath(const std::string& text, int i) const;
    int spriteListSize() const { return static_cast<int>(sprites.size()); }

    // Prints the header captions (no values) to standard output.
    void printHeader() const;
};
