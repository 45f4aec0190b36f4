#pragma once
// The drawing device the player's renderer talks to. Matrices are in the row-vector
// convention (a point p maps to p x M) and have the memory layout of glm::mat4.

#include "platform/device/vertex_buffer.h"
#include "platform/font/font.h"
#include "platform/image/image.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

enum class TransformState { World, View, Projection };

struct ColorValue {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

struct Material {
    ColorValue diffuse{1, 1, 1, 1};
    ColorValue ambient{1, 1, 1, 1};
    ColorValue specular;
    ColorValue emissive;
    float power = 0;
};

enum class RenderState {
    CullMode,              // CullMode value
    Lighting,              // 0 or 1
    Ambient,               // ARGB colour of the ambient light
    DiffuseMaterialSource, // MaterialSource value
    AlphaBlendEnable,      // 0 or 1
    SrcBlend,              // Blend value
    DestBlend,             // Blend value
};

enum CullMode : std::uint32_t { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };
enum MaterialSource : std::uint32_t { MaterialSourceMaterial = 0, MaterialSourceVertexColor = 1 };
enum Blend : std::uint32_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
};

enum class TextureStageState { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2 };
enum TextureArg : std::uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2 };
enum TextureOp : std::uint32_t { OpDisable = 1, OpSelectArg1 = 2, OpSelectArg2 = 3, OpModulate = 4 };

enum class PrimitiveType { TriangleStrip };

using TextureId = std::uint32_t;   // 0: no texture
using FontId = std::uint32_t;      // 0: no font

// Where a line of text starts, in frame pixels; the text is neither wrapped nor clipped.
struct TextRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Device {
public:
    virtual ~Device() = default;

    virtual void setTransform(TransformState which, const glm::mat4& matrix) = 0;
    virtual glm::mat4 getTransform(TransformState which) const = 0;
    virtual void setMaterial(const Material& material) = 0;
    virtual void setRenderState(RenderState state, std::uint32_t value) = 0;
    virtual void setTextureStageState(int stage, TextureStageState state, std::uint32_t value) = 0;

    // A texture of the image's size and pixels; 0 when it cannot be made.
    virtual TextureId createTexture(const Image& image) = 0;
    // The same for a picture that may be large: `stop` is asked as its pixels go in, and once
    // it says so no texture is made (0).
    virtual TextureId createTextureUnlessStopped(const Image& image, const std::function<bool()>& stop)
    {
        return stop && stop() ? 0 : createTexture(image);
    }
    virtual void releaseTexture(TextureId texture) = 0;
    virtual void setTexture(int stage, TextureId texture) = 0;

    // False when the buffer cannot be used for drawing.
    virtual bool setStreamSource(VertexBuffer* buffer) = 0;
    virtual void drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) = 0;

    // A font object for the request; 0 when no face can be had.
    virtual FontId createFont(const FontRequest& request) = 0;
    virtual void releaseFont(FontId font) = 0;
    virtual void drawText(FontId font, std::string_view text, const TextRect& rect,
                          std::uint32_t argb) = 0;

    virtual void clear(std::uint32_t argb) = 0;
    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    virtual void present() = 0;
};

} // namespace platform
