/*
 * Implements the device over the fixed OpenGL pipeline, drawing into an offscreen frame target of
 * kFrameWidth x kFrameHeight that present() copies into the window. init() must succeed before
 * anything is drawn: it fetches the frame-buffer entry points and makes the target.
 * drawPrimitive() does not draw; it runs each vertex through the world matrix and the lighting
 * rule and appends triangles to three batch arrays, and flush() sends them in one glDrawArrays.
 * Every call that changes the camera, culling, blending or the bound texture flushes first, so
 * pending triangles are drawn with the state they were collected under. drawText() sets its own
 * matrices and blend, then puts the device's state back.
 */
#include "platform/device/gl_device.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {
// Frame-buffer objects are not in OpenGL 1.x headers; fetched from the context.
PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

// Stores the looked-up address in the given pointer and reports whether the context had that name.
template <typename F>
bool fetch(F& function, const char* name)
{
    function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
}

bool fetchFramebufferFunctions()
{
    // The && chain stops at the first name the context lacks, so init fails if any single function
    // is missing.
    return fetch(genFramebuffers, "glGenFramebuffers") &&
           fetch(deleteFramebuffers, "glDeleteFramebuffers") &&
           fetch(bindFramebuffer, "glBindFramebuffer") &&
           fetch(genRenderbuffers, "glGenRenderbuffers") &&
           fetch(deleteRenderbuffers, "glDeleteRenderbuffers") &&
           fetch(bindRenderbuffer, "glBindRenderbuffer") &&
           fetch(renderbufferStorage, "glRenderbufferStorage") &&
           fetch(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           fetch(checkFramebufferStatus, "glCheckFramebufferStatus") &&
           fetch(blitFramebuffer, "glBlitFramebuffer");
}

// BlendOne and any value not listed here map to GL_ONE.
GLenum glBlendOf(std::uint32_t blend)
{
    switch (blend) {
    case BlendZero:
        return GL_ZERO;
    case BlendSrcAlpha:
        return GL_SRC_ALPHA;
    case BlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ONE;
    }
}

// Clip depth runs 0..1 in the matrices given and -1..1 in OpenGL: z' = 2z - w.
constexpr GLfloat kDepthRangeFix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
} // namespace

// Only keeps the window; no OpenGL work happens until init().
GlDevice::GlDevice(ShowWindow& window) : window_(window) {}

GlDevice::~GlDevice()
{
    // Nothing is deleted once the window is gone, since its context has taken every GL object with
    // it.
    if (!window_.exists())
        return;
    // Each font's cached text textures are deleted before the map is cleared, which also destroys
    // the Font objects.
    for (auto& [id, object] : fonts_)
        for (auto& [text, cached] : object.texts)
            glDeleteTextures(1, &cached.texture);
    fonts_.clear();
    releaseFrameTarget();
}

void GlDevice::releaseFrameTarget()
{
    // A name of 0 means the object was never made, so a partial init leaves nothing to delete;
    // resetting both to 0 makes a second call do nothing.
    if (frameBuffer_ != 0)
        deleteFramebuffers(1, &frameBuffer_);
    if (colourBuffer_ != 0)
        deleteRenderbuffers(1, &colourBuffer_);
    frameBuffer_ = 0;
    colourBuffer_ = 0;
}

bool GlDevice::init()
{
    if (!window_.exists()) {
        error_ = "no window";
        return false;
    }
    if (!fetchFramebufferFunctions()) {
        error_ = "the OpenGL context has no frame-buffer objects";
        return false;
    }
    // An RGBA8 colour buffer of the frame size becomes colour attachment 0 of a new frame buffer,
    // which stays bound for the completeness check.
    genRenderbuffers(1, &colourBuffer_);
    bindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
    renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kFrameWidth, kFrameHeight);
    genFramebuffers(1, &frameBuffer_);
    bindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer_);
    if (checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "the frame target cannot be made";
        // Both objects are released so a failed init leaves no half-made target.
        releaseFrameTarget();
        return false;
    }
    // Also sets the viewport to the frame size, which every later draw relies on.
    bindFrameTarget();

    // The fixed pipeline as the device starts: no depth, no lights, no culling of our own.
    // Lighting is worked out per vertex here (see vertexColour), so OpenGL draws unlit,
    // coloured vertices; that lets a whole run of quads go out in one draw call.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // The three client arrays stay enabled for the device's life; flush() points them at the batch
    // vectors before each draw.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Modulate multiplies the texture colour by the vertex colour, which is how lit colours and
    // vertex alpha reach textured quads.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Ambient 0 makes the ambient light all zero; with the default material (ambient 1, emissive
    // 0) a lit vertex comes out black with alpha 1 until an ambient colour is set.
    setRenderState(RenderState::Ambient, 0);
    setMaterial(Material{});
    return true;
}

void GlDevice::bindFrameTarget()
{
    bindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, kFrameWidth, kFrameHeight);
}

void GlDevice::setTransform(TransformState which, const glm::mat4& matrix)
{
    switch (which) {
    case TransformState::World:
        // No flush here: drawPrimitive already multiplies each position by the world matrix, so a
        // new world matrix cannot affect triangles already collected.
        world_ = matrix;
        break;
    case TransformState::View:
        // Equal matrices are skipped so that re-setting the same camera does not break up the
        // batch.
        if (view_ != matrix) {
            // Pending triangles are drawn with the old camera before it is replaced.
            flush();
            view_ = matrix;
            cameraApplied_ = false;
        }
        break;
    case TransformState::Projection:
        if (projection_ != matrix) {
            flush();
            projection_ = matrix;
            cameraApplied_ = false;
        }
        break;
    }
}

// Projection, and any value outside the enumeration, falls through to the final return.
glm::mat4 GlDevice::getTransform(TransformState which) const
{
    switch (which) {
    case TransformState::World:
        return world_;
    case TransformState::View:
        return view_;
    case TransformState::Projection:
        break;
    }
    return projection_;
}

void GlDevice::applyCamera()
{
    // The flag is cleared when view or projection change or drawText overwrites the GL matrices;
    // flush() calls this just before drawing, so the matrices load only when needed.
    if (cameraApplied_)
        return;
    // Row-vector matrices read column-major are the column-vector matrices OpenGL wants.
    // The world matrix is applied to the vertices as they are collected.
    glMatrixMode(GL_PROJECTION);
    // Loading the fix first and multiplying the projection onto it applies the projection, then
    // the fix: a clip z of 0 with w 1 becomes -1, and z equal to w stays w.
    glLoadMatrixf(kDepthRangeFix);
    glMultMatrixf(&projection_[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&view_[0][0]);
    cameraApplied_ = true;
}

void GlDevice::setMaterial(const Material& material)
{
    material_ = material;
}

ColorValue GlDevice::vertexColour(std::uint32_t diffuse) const
{
    // Unlit, the vertex keeps its own ARGB colour: 0x80FF0000 gives r 1, g 0, b 0 and a 128/255,
    // about 0.5.
    if (!lighting_) {
        return {((diffuse >> 16) & 0xFF) / 255.0f, ((diffuse >> 8) & 0xFF) / 255.0f,
                (diffuse & 0xFF) / 255.0f, ((diffuse >> 24) & 0xFF) / 255.0f};
    }
    // Lighting with no lights: emissive + ambient light x material ambient, each kept
    // within 0..1, and the material's diffuse alpha.
    auto lit = [](float emissive, float light, float material) {
        // With ambient light 0xFF404040 (64/255, about 0.25 per channel), material ambient 1 and
        // emissive 0, each channel comes out about 0.25; the vertex's own diffuse colour is not
        // used when lit.
        return std::clamp(emissive + light * material, 0.0f, 1.0f);
    };
    return {lit(material_.emissive.r, ambientLight_.r, material_.ambient.r),
            lit(material_.emissive.g, ambientLight_.g, material_.ambient.g),
            lit(material_.emissive.b, ambientLight_.b, material_.ambient.b),
            std::clamp(material_.diffuse.a, 0.0f, 1.0f)};
}

void GlDevice::applyBlend()
{
    // Reapplies the stored blend settings; drawText calls this to undo its own blend.
    if (blending_) {
        glEnable(GL_BLEND);
        glBlendFunc(glBlendOf(srcBlend_), glBlendOf(destBlend_));
    } else {
        glDisable(GL_BLEND);
    }
}

// Culling and blending are GL state applied to the whole batch at draw time, so those cases flush
// first; lighting and ambient do not, because colours are fixed when vertices are collected.
void GlDevice::setRenderState(RenderState state, std::uint32_t value)
{
    switch (state) {
    case RenderState::CullMode:
        flush();
        if (value == CullNone) {
            glDisable(GL_CULL_FACE);
        } else {
            // Front faces are clockwise on screen in the source convention.
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            // With clockwise front faces, culling GL_FRONT removes clockwise triangles and culling
            // GL_BACK removes counter-clockwise ones.
            glCullFace(value == CullClockwise ? GL_FRONT : GL_BACK);
        }
        break;
    case RenderState::Lighting:
        lighting_ = value != 0;
        break;
    case RenderState::Ambient:
        ambientLight_ = {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                         (value & 0xFF) / 255.0f, ((value >> 24) & 0xFF) / 255.0f};
        break;
    case RenderState::DiffuseMaterialSource:
        // The material is the only colour source the player uses.
        break;
    case RenderState::AlphaBlendEnable:
        flush();
        blending_ = value != 0;
        applyBlend();
        break;
    case RenderState::SrcBlend:
        flush();
        srcBlend_ = value;
        applyBlend();
        break;
    case RenderState::DestBlend:
        flush();
        destBlend_ = value;
        applyBlend();
        break;
    }
}

void GlDevice::setTextureStageState(int stage, TextureStageState state, std::uint32_t value)
{
    // The fixed texture environment modulates colour and alpha alike, which is the only
    // combination the player sets; other settings keep it.
    (void)stage;
    (void)state;
    (void)value;
}

// The empty stop function is never called, since stop && stop() is false for it.
TextureId GlDevice::createTexture(const Image& image)
{
    return createTextureUnlessStopped(image, {});
}

TextureId GlDevice::createTextureUnlessStopped(const Image& image, const std::function<bool()>& stop)
{
    // An image with no pixels gives 0, the no-texture id.
    if (image.width <= 0 || image.height <= 0)
        return 0;
    // A picture larger than a texture may be is drawn from a copy scaled down to fit.
    const ImageSize fit = fitTextureSize(image.width, image.height, maxTextureSide());
    // The scaled copy goes back through this function, which checks its size against the limit
    // again.
    if (fit.width != image.width || fit.height != image.height)
        return createTextureUnlessStopped(resampleImage(image, fit.width, fit.height), stop);
    // Binding the new texture would change what pending triangles are drawn with, so they are
    // drawn first.
    flush();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0)
        return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Point sampling and no mipmaps, as the device's defaults were.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    auto discard = [&] {
        glDeleteTextures(1, &texture);
        // Rebinding texture_ leaves the binding as the device had it, whether the upload failed or
        // was stopped.
        glBindTexture(GL_TEXTURE_2D, texture_);
        return TextureId{0};
    };
    // The pixels go in bands of about 4 MiB, with a look for a stop between them: a picture of
    // 256 MiB takes the software rasteriser half a second.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // Rows per band: 4 MiB over the row size, at least 1; a 4096-pixel-wide image has 16384-byte
    // rows, so 256 rows per band.
    const int band = static_cast<int>(std::max<std::size_t>(1, (std::size_t{4} << 20) / rowBytes));
    // When one band holds the whole image it goes in with one call, and stop is not asked at all.
    if (band >= image.height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        if (glGetError() != GL_NO_ERROR)
            return discard();
    } else {
        // Storage for the full size is made first with no pixels, then filled band by band.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (glGetError() != GL_NO_ERROR)
            return discard();
        for (int y = 0; y < image.height; y += band) {
            // Stop is asked before every band, the first included, so a stop leaves no texture
            // behind.
            if (stop && stop())
                return discard();
            // The last band is shorter: a height of 600 with bands of 256 goes in as 256, 256 and
            // 88 rows.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, std::min(band, image.height - y), GL_RGBA,
                            GL_UNSIGNED_BYTE, image.pixel(0, y));
            if (glGetError() != GL_NO_ERROR)
                return discard();
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    return texture;
}

int GlDevice::maxTextureSide()
{
    // The context is asked once; a value of 0 or less from it falls back to kMaxTextureSide, and
    // limitTextureSide(0) makes the next call ask again.
    if (maxTextureSide_ == 0) {
        GLint side = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
        maxTextureSide_ = side > 0 ? side : kMaxTextureSide;
    }
    return maxTextureSide_;
}

void GlDevice::releaseTexture(TextureId texture)
{
    // Without the window the context, and every texture with it, is gone already.
    if (texture == 0 || !window_.exists())
        return;
    // Pending triangles may use this texture, so they are drawn before it is deleted.
    flush();
    if (texture_ == texture)
        setTexture(0, 0);
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

void GlDevice::setTexture(int stage, TextureId texture)
{
    // Only stage 0 exists here; setting the texture already bound returns without breaking the
    // batch.
    if (stage != 0 || texture == texture_)
        return;
    flush();
    texture_ = texture;
    if (texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

bool GlDevice::setStreamSource(VertexBuffer* buffer)
{
    // A null or empty buffer clears the stream, so later drawPrimitive calls draw nothing until a
    // usable one is set.
    if (buffer == nullptr || buffer->size() == 0) {
        stream_ = nullptr;
        return false;
    }
    stream_ = buffer;
    return true;
}

void GlDevice::drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount)
{
    (void)type;
    // A buffer still locked for writing is not read.
    if (stream_ == nullptr || stream_->locked() || startVertex < 0 || primitiveCount <= 0)
        return;
    // A strip of n triangles uses n + 2 vertices: startVertex 4 with 2 primitives reads vertices 4
    // to 7, so the buffer needs at least 8.
    const std::size_t count = static_cast<std::size_t>(primitiveCount) + 2;
    if (static_cast<std::size_t>(startVertex) + count > stream_->size())
        return;
    const QuadVertex* v = stream_->data() + startVertex;
    // A strip of n triangles as n separate triangles, so that runs of strips share one draw.
    auto put = [&](const QuadVertex& q) {
        const glm::vec4 p = world_ * glm::vec4(q.x, q.y, q.z, 1.0f);
        batchPositions_.insert(batchPositions_.end(), {p.x, p.y, p.z, p.w});
        // The colour is fixed now from the current lighting, ambient and material, so later
        // changes to those do not alter collected vertices.
        const ColorValue c = vertexColour(q.diffuse);
        batchColours_.insert(batchColours_.end(), {c.r, c.g, c.b, c.a});
        batchTexCoords_.insert(batchTexCoords_.end(), {q.u, q.v});
    };
    for (int t = 0; t < primitiveCount; ++t) {
        put(v[t]);
        put(v[t + 1]);
        put(v[t + 2]);
    }
}

void GlDevice::flush()
{
    if (batchPositions_.empty())
        return;
    applyCamera();
    glVertexPointer(4, GL_FLOAT, 0, batchPositions_.data());
    glColorPointer(4, GL_FLOAT, 0, batchColours_.data());
    glTexCoordPointer(2, GL_FLOAT, 0, batchTexCoords_.data());
    // Each vertex takes four position floats, so the vertex count is the position array's size
    // over 4.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batchPositions_.size() / 4));
    batchPositions_.clear();
    batchColours_.clear();
    batchTexCoords_.clear();
}

FontId GlDevice::createFont(const FontRequest& request)
{
    auto font = Font::open(request);
    if (!font)
        return 0;
    // Ids count up from 1 and are not reused, so 0 stays free to mean failure.
    const FontId id = nextFont_++;
    fonts_[id].font = std::move(font);
    return id;
}

void GlDevice::releaseFont(FontId font)
{
    auto it = fonts_.find(font);
    if (it == fonts_.end())
        return;
    // Without the window the textures went with the context, but the font and its cache are still
    // dropped.
    if (window_.exists())
        for (auto& [text, cached] : it->second.texts)
            glDeleteTextures(1, &cached.texture);
    fonts_.erase(it);
}

void GlDevice::drawText(FontId font, std::string_view text, const TextRect& rect,
                        std::uint32_t argb)
{
    auto it = fonts_.find(font);
    if (it == fonts_.end() || text.empty())
        return;
    FontObject& object = it->second;
    // Cached textures are keyed by the whole string, so each distinct text gets its own texture.
    auto cached = object.texts.find(std::string(text));
    if (cached == object.texts.end()) {
        // A text sprite shows one text for the whole run; keep a few in case it changes.
        if (object.texts.size() >= 16) {
            for (auto& [t, c] : object.texts)
                glDeleteTextures(1, &c.texture);
            object.texts.clear();
        }
        const Image drawn = object.font->render(text);
        // A failed texture is cached as 0 too, so that text is not rendered again on each call and
        // is simply not drawn.
        CachedText entry{createTexture(drawn), drawn.width, drawn.height};
        cached = object.texts.emplace(std::string(text), entry).first;
    }
    const CachedText& entry = cached->second;
    if (entry.texture == 0)
        return;
    // Pending triangles are drawn before the matrices, blend and texture are replaced for the
    // text.
    flush();

    // Pixel placement in the frame, white glyph coverage tinted by the colour.
    cameraApplied_ = false;
    glDisableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Origin at the top left with y growing downward, matching TextRect's frame pixels.
    glOrtho(0, kFrameWidth, kFrameHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // ARGB goes out as red, green, blue, alpha bytes: 0xFF00FF00 tints the text opaque green.
    glColor4ub(static_cast<GLubyte>(argb >> 16), static_cast<GLubyte>(argb >> 8),
               static_cast<GLubyte>(argb), static_cast<GLubyte>(argb >> 24));
    const float x0 = static_cast<float>(rect.left);
    const float y0 = static_cast<float>(rect.top);
    // The quad is as large as the rendered text image; rect's right and bottom are not used.
    const float x1 = x0 + entry.width;
    const float y1 = y0 + entry.height;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glEnd();

    // Back to the device's own states.
    glEnableClientState(GL_COLOR_ARRAY);
    applyBlend();
    if (texture_ != 0)
        glBindTexture(GL_TEXTURE_2D, texture_);
    else
        glDisable(GL_TEXTURE_2D);
}

void GlDevice::clear(std::uint32_t argb)
{
    // Pending triangles land before the clear, and rebinding makes the clear reach the frame
    // target whatever was bound.
    flush();
    bindFrameTarget();
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                 (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlDevice::beginScene()
{
    bindFrameTarget();
}

void GlDevice::endScene()
{
    // Draws what is pending and has OpenGL start on the queued work.
    flush();
    glFlush();
}

void GlDevice::present()
{
    flush();
    int width = 0;
    int height = 0;
    window_.drawableSize(width, height);
    const FitRect fit = fitFrame(width, height);
    // The whole window is cleared to black first, which leaves the bars around the scaled frame
    // black.
    bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    bindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // OpenGL counts window rows from the bottom.
    const int bottom = height - (fit.y + fit.height);
    // Nearest sampling when the frame is shown at its own size, linear when it is scaled.
    const bool exact = fit.width == kFrameWidth && fit.height == kFrameHeight;
    blitFramebuffer(0, 0, kFrameWidth, kFrameHeight, fit.x, bottom, fit.x + fit.width,
                    bottom + fit.height, GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
    window_.swapBuffers();
    // Later draws go to the frame target again rather than the window.
    bindFrameTarget();
}

Image GlDevice::readFrame()
{
    flush();
    Image image;
    image.allocate(kFrameWidth, kFrameHeight);
    bindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    // OpenGL gives rows bottom first, so they are read into a scratch buffer and copied reversed:
    // image row y comes from GL row kFrameHeight - 1 - y.
    std::vector<std::uint8_t> rows(image.rgba.size());
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(kFrameWidth) * 4;
    for (int y = 0; y < kFrameHeight; ++y)
        std::copy_n(rows.data() + stride * (kFrameHeight - 1 - y), stride, image.pixel(0, y));
    // Read and draw bindings both go back to the frame target.
    bindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    return image;
}

} // namespace platform
