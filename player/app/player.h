#pragma once
// The loaded show: extracts the package appended to the running program into the show's
// folder, reads its script, keeps the screensaver, works out the background colour,
// applies the load-time offsets, converts image sprites' points to world coordinates and
// builds one run-time sprite per script sprite.

#include "player/runtime/camera.h"
#include "player/runtime/sprite.h"
#include "script/screensaver_document.h"
#include "script/script_processor.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Player {
public:
    // The clear colour, ARGB; opaque white until a sprite script is loaded.
    std::uint32_t backgroundColor = 0xFFFFFFFF;
    ScreensaverDocument document;
    ScriptProcessor processor;

    // The camera whose view and projection map the points' pixels to world points.
    void setCamera(const Camera* camera) { camera_ = camera; }

    // Extracts the package of `screensaverFile` into `folder` and reads its script; the
    // extraction ends early once `stop` says so. False when the script is defective: the
    // show must end.
    bool load(const std::filesystem::path& screensaverFile, const std::filesystem::path& folder,
              const StopCheck& stop = {});
    void applyOffsets();
    void toWorldCoordinates();
    // Bare image file names of the image sprites, in sprite order, duplicates kept.
    std::vector<std::string> imageFiles() const;
    // One sprite per script sprite; each follows its record in `document`.
    std::vector<Sprite> buildSprites();
    std::string musicSpec() const { return document.music; }

private:
    const Camera* camera_ = nullptr;
};

// The ARGB clear colour of the background components.
std::uint32_t backgroundColorOf(int red, int green, int blue);
