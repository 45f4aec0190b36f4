#pragma once
// Builds test shows: small images, script records, and screensaver files made from a
// copy of the player program with the show appended, as the compiler makes them.

#include "script/records.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testshow {

// A PNG of one colour (RGBA).
void writeSolidPng(const std::filesystem::path& file, int width, int height, std::uint32_t rgba);

// A sprite standing at one pixel point of the frame.
ScriptSprite imageSprite(const std::string& name, const std::string& image, int x, int y,
                         int width, int height, double speed = 0.0);
ScriptSprite textSprite(const std::string& text, const std::string& font, int x, int y,
                        const std::string& style);

struct Medium {
    std::filesystem::path source;
    std::string recordName;
};

struct ShowSpec {
    int red = 0;
    int green = 0;
    int blue = 0;
    std::string music = "none";
    std::vector<ScriptSprite> sprites;
    std::vector<Medium> media;
};

// Writes `output`: a copy of `core` followed by the show's script and media records.
void buildScreensaver(const std::filesystem::path& core, const std::filesystem::path& output,
                      const ShowSpec& show);

// The packages a hostile hand may make, after a copy of `core`: a script of 100 MB of "&";
// a show's script followed by a tail of 1 GiB of zeros (a hole) without "[interpreter]"; a
// show of one picture ("big.png") followed by a million empty records of other names; the same
// show with its picture an 8192 x 8192 PNG (256 MiB once decoded, a few hundred kilobytes).
// The show's background is red 0x20, green 0xA0, blue 0x40.
enum class Hostile { AmpersandScript, TailWithoutInterpreter, MillionRecords, HugePicture };
void writeHostilePackage(const std::filesystem::path& core, const std::filesystem::path& file, Hostile kind);

} // namespace testshow
