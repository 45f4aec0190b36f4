#pragma once
// Draws the show on the device: one texture per image file, one font per text sprite,
// the fixed camera, and once per frame every sprite of the draw list in order, each after
// its update, image sprites as a lit, tinted, alpha-blended quad with the ghosts of their
// trail beneath, text sprites through their font.

#include "platform/device/device.h"
#include "player/runtime/camera.h"
#include "player/runtime/colors.h"
#include "player/runtime/sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ShowWindow;
}

// The font of one text sprite.
struct FontSpec {
    std::string faceName;
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

struct FontEntry {
    platform::FontId font = 0;   // 0 when no font could be made: the sprite is not drawn
    std::string faceName;
    int size = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the device on the show window's context and sets it up. On failure the
    // message is shown (owned by the window) and false returned.
    bool initDevice(platform::ShowWindow& window);
    // Sets up a device made elsewhere (tests hand in a recording one).
    bool initDevice(std::unique_ptr<platform::Device> device);

    // Texture files are looked up in this folder, by their bare names (mediaFileIn).
    void setMediaFolder(std::filesystem::path folder) { mediaFolder_ = std::move(folder); }
    // Asked while a picture file is read and before each sprite of a frame: once it says
    // so, the reading is given up (the texture is not loaded, without a message) and the
    // frame is left unfinished and unshown, with quitRequested() set.
    void setStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }

    void renderFrame();
    // Loads the image file once; a file that cannot be loaded (missing, damaged, too large
    // for the memory left, or a name that is no bare file name) is reported once and its
    // name keeps its place (its sprites are then not drawn).
    void loadTexture(const std::string& name);
    // The index of the first texture loaded under exactly this name, -1 when none was.
    int findTexture(const std::string& name) const;
    int addFont(FontSpec spec);
    Sprite* addSprite(Sprite* sprite, float x, float y, float z, const std::string& imageName);
    void setClearColor(std::uint32_t argb) { clearColor_ = argb; }
    void applyCamera();

    platform::Device* getDevice() const { return device_.get(); }
    const Camera& camera() const { return camera_; }
    // Set when the quad could not be bound during a frame: the show should end.
    bool quitRequested() const { return quitRequested_; }

    std::uint32_t clearColor() const { return clearColor_; }
    const AmbientLight& ambient() const { return ambient_; }
    const std::vector<std::string>& textureNames() const { return textureNames_; }
    const std::vector<platform::TextureId>& textures() const { return textures_; }
    const std::vector<FontEntry>& fonts() const { return fonts_; }
    const std::vector<Sprite*>& sprites() const { return sprites_; }

private:
    void drawTextSprite(Sprite& sprite);
    void drawImageSprite(std::size_t index, const Rgb& tint, float alphaBefore, bool visibleBefore);
    void uploadQuad(const Sprite& sprite);
    // The texture of the image the sprite at `index` of the draw list names now; 0 for an
    // image never loaded. The lookup is redone only when the name (or the list) changed.
    platform::TextureId textureFor(std::size_t index);

    struct TextureLookup {
        std::string name;
        std::size_t namesSeen = 0;   // textureNames_.size() when looked up; 0: never
        int slot = -1;
    };

    std::uint32_t clearColor_ = 0xFF0000FF;
    AmbientLight ambient_;
    std::unique_ptr<platform::Device> device_;
    platform::VertexBuffer quadBuffer_{4};
    std::vector<platform::TextureId> textures_;
    std::vector<std::string> textureNames_;
    std::vector<Sprite*> sprites_;
    std::vector<TextureLookup> textureLookups_;   // one per entry of sprites_
    Camera camera_;
    platform::Material material_;
    std::vector<FontEntry> fonts_;
    std::filesystem::path mediaFolder_;
    bool quitRequested_ = false;
    std::function<bool()> stop_;
};
