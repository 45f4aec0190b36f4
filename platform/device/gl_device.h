#pragma once
// The device over OpenGL (compatibility profile, fixed-function pipeline) in the show
// window's context. Everything is drawn into a frame target of 1024 x 768; present()
// shows it scaled to fit the window with its shape kept, bars around it black.

#include "platform/device/device.h"
#include "platform/window/show_window.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

class GlDevice final : public Device {
public:
    explicit GlDevice(ShowWindow& window);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Makes the frame target. False, with the reason in error(), when the context cannot
    // give one.
    bool init();
    const std::string& error() const { return error_; }

    void setTransform(TransformState which, const glm::mat4& matrix) override;
    glm::mat4 getTransform(TransformState which) const override;
    void setMaterial(const Material& material) override;
    void setRenderState(RenderState state, std::uint32_t value) override;
    void setTextureStageState(int stage, TextureStageState state, std::uint32_t value) override;
    TextureId createTexture(const Image& image) override;
    TextureId createTextureUnlessStopped(const Image& image, const std::function<bool()>& stop) override;
    void releaseTexture(TextureId texture) override;
    void setTexture(int stage, TextureId texture) override;
    bool setStreamSource(VertexBuffer* buffer) override;
    void drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override;
    FontId createFont(const FontRequest& request) override;
    void releaseFont(FontId font) override;
    void drawText(FontId font, std::string_view text, const TextRect& rect,
                  std::uint32_t argb) override;
    void clear(std::uint32_t argb) override;
    void beginScene() override;
    void endScene() override;
    void present() override;

    // The frame target as drawn so far, top row first.
    Image readFrame();

    // The longest texture side the context takes (fitTextureSize also keeps to
    // kMaxTextureSide). Tests may lower it to stand for a device that takes less; 0 asks
    // the context again.
    int maxTextureSide();
    void limitTextureSide(int side) { maxTextureSide_ = side; }

private:
    struct CachedText {
        std::uint32_t texture = 0;
        int width = 0;
        int height = 0;
    };
    struct FontObject {
        std::unique_ptr<Font> font;
        std::unordered_map<std::string, CachedText> texts;
    };

    void bindFrameTarget();
    void applyCamera();
    void applyBlend();
    void releaseFrameTarget();
    // Draws the quads collected since the last flush, in the order they were given.
    void flush();
    // The colour a vertex gets: the lit material with lighting, else its own.
    ColorValue vertexColour(std::uint32_t diffuse) const;

    ShowWindow& window_;
    std::string error_;
    std::uint32_t frameBuffer_ = 0;
    std::uint32_t colourBuffer_ = 0;

    glm::mat4 world_{1.0f};
    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    bool cameraApplied_ = false;
    Material material_;
    ColorValue ambientLight_;
    bool lighting_ = true;
    bool blending_ = false;
    std::uint32_t srcBlend_ = BlendOne;
    std::uint32_t destBlend_ = BlendZero;
    std::uint32_t texture_ = 0;
    VertexBuffer* stream_ = nullptr;

    // Triangles waiting to be drawn with the current texture, blend and camera: positions
    // already through the world matrix (x, y, z, w), colours (r, g, b, a), texture (u, v).
    std::vector<float> batchPositions_;
    std::vector<float> batchColours_;
    std::vector<float> batchTexCoords_;

    std::map<FontId, FontObject> fonts_;
    FontId nextFont_ = 1;
    int maxTextureSide_ = 0;   // 0 until asked of the context
};

} // namespace platform
