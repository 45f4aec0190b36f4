#include "show_package.h"

#include "script/script_processor.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace testshow {

void writeSolidPng(const std::filesystem::path& file, int width, int height, std::uint32_t rgba)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + file.string());
}

ScriptSprite imageSprite(const std::string& name, const std::string& image, int x, int y,
                         int width, int height, double speed)
{
    ScriptSprite sprite;
    sprite.name = name;
    sprite.image = image;
    sprite.description = "none";
    sprite.speed = speed;
    sprite.width = width;
    sprite.height = height;
    ScriptPath path;
    path.name = "path1";
    ScriptPoint point;
    point.x = static_cast<float>(x);
    point.y = static_cast<float>(y);
    point.effects.push_back(ScriptEffect{0, 0, "null"});
    path.points.push_back(point);
    sprite.paths.push_back(path);
    sprite.pathCount = 1;
    return sprite;
}

ScriptSprite textSprite(const std::string& text, const std::string& font, int x, int y,
                        const std::string& style)
{
    ScriptSprite sprite = imageSprite(text, kTextSpriteImage, x, y, 0, 0);
    sprite.description = font;
    sprite.paths[0].points[0].effects.push_back(ScriptEffect{99, 0, style});
    return sprite;
}

void buildScreensaver(const std::filesystem::path& core, const std::filesystem::path& output,
                      const ShowSpec& show)
{
    std::filesystem::copy_file(core, output, std::filesystem::copy_options::overwrite_existing);
    ScriptProcessor processor;
    processor.bgRed = show.red;
    processor.bgGreen = show.green;
    processor.bgBlue = show.blue;
    const std::filesystem::path script = output.string() + ".scc";
    if (!processor.writeSpriteScript(script, show.sprites, "Test show", show.music))
        throw std::runtime_error("cannot write the script");
    if (ScriptProcessor::appendFile(script, output) != 0)
        throw std::runtime_error("cannot append the script");
    std::vector<std::string> sources;
    std::vector<std::string> names;
    for (const Medium& m : show.media) {
        sources.push_back(m.source.string());
        names.push_back(m.recordName);
    }
    ScriptProcessor::appendImages(output, sources, names, kRecordMarker, kUnusedEndMarker);
    std::filesystem::remove(script);
}

} // namespace testshow
