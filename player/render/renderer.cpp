/*
 * Draws the show's sprites through a platform device, one textured unit quad or one text string
 * per sprite each frame. initDevice must succeed first: it sets the fixed render states, fills the
 * shared quad buffer and applies the camera, and without a device the other methods do nothing or
 * keep zero handles. Textures load by bare name from the media folder into parallel name and
 * handle lists, and fonts go into a list indexed by addFont's result. Sprites are held as pointers
 * with one cached texture lookup each, and renderFrame walks them in the order they were added.
 */
#include "player/render/renderer.h"

#include "platform/device/gl_device.h"
#include "platform/image/image.h"
#include "platform/window/message_box.h"
#include "platform/window/show_window.h"
#include "player/media/media_file.h"
#include "player/render/startup_messages.h"
#include "player/runtime/number_text.h"

#include <algorithm>
#include <exception>

using platform::RenderState;
using platform::TextureStageState;

namespace {
// Clamps before scaling: 128 gives about 0.502, 300 gives 1.0 and -5 gives 0.
float toUnit(int component)
{
    return std::clamp(component, 0, 255) / 255.0f;
}
} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    if (!device_)
        return;
    // Handles are released through the device, so this runs before device_ is reset; zero handles
    // stand for textures or fonts never had and are skipped.
    for (platform::TextureId t : textures_)
        if (t != 0)
            device_->releaseTexture(t);
    for (const FontEntry& f : fonts_)
        if (f.font != 0)
            device_->releaseFont(f.font);
    device_.reset();
}

bool Renderer::initDevice(platform::ShowWindow& window)
{
    // No full-screen window or drawing context stands for a display mode that cannot be had.
    if (!window.exists()) {
        platform::showMessageBox(nullptr, "", messages::fullscreenNotSupported());
        return false;
    }
    auto device = std::make_unique<platform::GlDevice>(window);
    if (!device->init()) {
        platform::showMessageBox(window.handle(), "", messages::deviceFailed());
        return false;
    }
    return initDevice(std::move(device));
}

bool Renderer::initDevice(std::unique_ptr<platform::Device> device)
{
    if (!device)
        return false;
    device_ = std::move(device);
    platform::Device& d = *device_;
    d.setRenderState(RenderState::CullMode, platform::CullNone);
    d.setRenderState(RenderState::Lighting, 1);
    d.setMaterial(material_);
    d.setRenderState(RenderState::Ambient, ambient_.packed());

    platform::QuadVertex* v = quadBuffer_.lock();
    if (v == nullptr) {
        platform::showMessageBox(nullptr, "", messages::kVertexBufferLock);
        // Without the quad nothing can be drawn, so the device is dropped and the renderer stays
        // in its no-device state.
        device_.reset();
        return false;
    }
    // The buffer's diffuse colours are written only here; uploadQuad later rewrites positions and
    // texture coordinates alone.
    const Quad quad = unitQuad();
    for (std::size_t i = 0; i < quad.size(); ++i)
        v[i] = {quad[i].x, quad[i].y, quad[i].z, quad[i].diffuse, quad[i].u, quad[i].v};
    quadBuffer_.unlock();

    camera_ = showCamera();
    applyCamera();

    d.setRenderState(RenderState::DiffuseMaterialSource, platform::MaterialSourceMaterial);
    d.setTextureStageState(0, TextureStageState::AlphaArg1, platform::ArgDiffuse);
    d.setTextureStageState(0, TextureStageState::AlphaArg2, platform::ArgTexture);
    d.setTextureStageState(0, TextureStageState::AlphaOp, platform::OpModulate);
    d.setRenderState(RenderState::AlphaBlendEnable, 1);
    d.setRenderState(RenderState::SrcBlend, platform::BlendSrcAlpha);
    d.setRenderState(RenderState::DestBlend, platform::BlendInvSrcAlpha);
    d.clear(clearColor_);
    return true;
}

void Renderer::applyCamera()
{
    if (!device_)
        return;
    device_->setTransform(platform::TransformState::View, camera_.view);
    device_->setTransform(platform::TransformState::Projection, camera_.projection);
}

int Renderer::findTexture(const std::string& name) const
{
    for (std::size_t i = 0; i < textureNames_.size(); ++i)
        if (textureNames_[i] == name)
            return static_cast<int>(i);
    return -1;
}

void Renderer::loadTexture(const std::string& name)
{
    // A name already listed, loaded or failed, is not tried again, so duplicate names in the image
    // list cost one load.
    if (findTexture(name) != -1)
        return;
    // The slot and name are reserved before loading, so a failed load stays listed with handle
    // zero and is never retried.
    textures_.push_back(0);
    textureNames_.push_back(name);
    platform::TextureId texture = 0;
    const std::filesystem::path file = mediaFileIn(mediaFolder_, name);
    if (device_ && !file.empty()) {
        // Whatever the file does to the decoder or the memory left, it is only a texture
        // that could not be had.
        try {
            if (const auto image = platform::loadImageFile(file, stop_))
                texture = device_->createTextureUnlessStopped(*image, stop_);
        } catch (const std::exception&) {
            texture = 0;
        }
    }
    textures_.back() = texture;
    // The missing-texture message is held back when the stop callback reports a stop, since a load
    // cut short by a stop also yields zero.
    if (texture == 0 && !(stop_ && stop_()))
        platform::showMessageBox(nullptr, "", messages::textureNotFound(name));
}

int Renderer::addFont(FontSpec spec)
{
    FontEntry entry;
    entry.faceName = spec.faceName;
    entry.size = spec.size;
    if (device_) {
        entry.font = device_->createFont(platform::textSpriteFontRequest(
            spec.faceName, spec.size, spec.bold, spec.italic, spec.underline, spec.strikeout));
    }
    fonts_.push_back(entry);
    // The index is returned even with no device or a failed createFont; that entry then holds a
    // zero font and drawTextSprite draws nothing for it.
    return static_cast<int>(fonts_.size()) - 1;
}

Sprite* Renderer::addSprite(Sprite* sprite, float x, float y, float z, const std::string& imageName)
{
    sprite->setPosition(x, y, z);
    sprite->setImageName(imageName);
    sprite->setCamera(&camera_);
    // Sprites are kept by pointer, so each must stay at its address while the renderer draws it;
    // the lookup list grows in step so index i belongs to sprite i.
    sprites_.push_back(sprite);
    textureLookups_.emplace_back();
    return sprite;
}

platform::TextureId Renderer::textureFor(std::size_t index)
{
    TextureLookup& lookup = textureLookups_[index];
    const std::string& name = sprites_[index]->imageName;
    // The cached slot is kept while the count of listed names and the sprite's image name are both
    // unchanged; loadTexture only appends, so a new name forces a fresh search. The count is
    // stored plus one, so a lookup holding zero is searched afresh even while no name is listed.
    if (lookup.namesSeen != textureNames_.size() + 1 || lookup.name != name) {
        lookup.name = name;
        lookup.slot = findTexture(name);
        lookup.namesSeen = textureNames_.size() + 1;
    }
    // A name never listed gives slot -1 and so texture zero.
    return lookup.slot < 0 ? 0 : textures_[static_cast<std::size_t>(lookup.slot)];
}

void Renderer::uploadQuad(const Sprite& sprite)
{
    Quad quad = unitQuad();
    sprite.writeFrameTexCoords(quad);
    platform::QuadVertex* v = quadBuffer_.lock();
    if (v == nullptr)
        return;   // the previous coordinates stay
    for (std::size_t i = 0; i < quad.size(); ++i) {
        v[i].x = quad[i].x;
        v[i].y = quad[i].y;
        v[i].z = quad[i].z;
        v[i].u = quad[i].u;
        v[i].v = quad[i].v;
    }
    quadBuffer_.unlock();
}

void Renderer::renderFrame()
{
    if (!device_)
        return;
    platform::Device& d = *device_;
    d.clear(clearColor_);
    d.beginScene();
    applyCamera();
    if (!d.setStreamSource(&quadBuffer_))
        quitRequested_ = true;   // the frame is still finished

    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        // Thousands of sprites take seconds on a software rasteriser: a stop ends the frame
        // here, and what is drawn of it is never shown.
        if (stop_ && stop_()) {
            quitRequested_ = true;
            return;
        }
        Sprite* sprite = sprites_[i];
        // Light and tint are taken before the sprite's update.
        const Rgb delta = sprite->takeAmbientDelta();
        const Rgb tint = sprite->color;
        const float alphaBefore = sprite->alpha;
        const bool visibleBefore = sprite->visible;
        // The ambient level accumulates across sprites and frames: each sprite's delta is added to
        // the running total before it is drawn, and the total goes to the device.
        ambient_.add(delta);
        d.setRenderState(RenderState::Ambient, ambient_.packed());
        if (sprite->isText)
            drawTextSprite(*sprite);
        else
            drawImageSprite(i, tint, alphaBefore, visibleBefore);
    }
    d.endScene();
    d.present();
}

void Renderer::drawTextSprite(Sprite& sprite)
{
    // Placed where it stood before its update, coloured as it is after it.
    platform::TextRect rect;
    // A sprite driven far off the frame keeps its place at the int range's end.
    rect.left = truncateToInt(sprite.position.x);
    rect.top = truncateToInt(sprite.position.y);
    rect.right = 1524;
    rect.bottom = 1000;
    sprite.computeWorldMatrix(true);
    // The index is range-checked and the handle must be nonzero, since addFont keeps entries whose
    // font could not be created.
    const bool hasFont = sprite.fontIndex >= 0 && sprite.fontIndex < static_cast<int>(fonts_.size()) &&
                         fonts_[static_cast<std::size_t>(sprite.fontIndex)].font != 0;
    if (sprite.visible && hasFont)
        device_->drawText(fonts_[static_cast<std::size_t>(sprite.fontIndex)].font, sprite.text, rect,
                          sprite.textColorARGB());
    // The trail is sampled even for an invisible text sprite or one without a font.
    sprite.sampleTrail();
}

void Renderer::drawImageSprite(std::size_t index, const Rgb& tint, float alphaBefore, bool visibleBefore)
{
    Sprite& sprite = *sprites_[index];
    platform::Device& d = *device_;
    // The tint taken before the update becomes the material's ambient colour for the ghosts and
    // the sprite alike.
    material_.ambient.r = toUnit(tint.red);
    material_.ambient.g = toUnit(tint.green);
    material_.ambient.b = toUnit(tint.blue);

    // The ghosts of the trail, oldest first, in the sprite's look before its update.
    const platform::TextureId ghostTexture = textureFor(index);
    if (visibleBefore && !sprite.trail.empty() && ghostTexture != 0) {
        uploadQuad(sprite);
        d.setTexture(0, ghostTexture);
        // Every ghost uses the same quad and texture, placed at its stored trail position, with
        // its own alpha from trailGhostAlpha.
        for (std::size_t k = 0; k < sprite.trail.size(); ++k) {
            const float a = sprite.trailGhostAlpha(k);
            if (a <= 0.0f)
                continue;   // a ghost faded out entirely shows nothing
            material_.diffuse.a = a;
            material_.ambient.a = a;
            d.setMaterial(material_);
            const d3dx::Vector3 p = sprite.trail[k];
            d.setTransform(platform::TransformState::World, sprite.matrixAt(false, p.x, p.y, p.z));
            d.drawPrimitive(platform::PrimitiveType::TriangleStrip, 0, 2);
        }
    }

    // The main quad's alpha is clamped to 0..1, so 1.4 draws as 1.0 and -0.2 as 0.
    const float a = std::clamp(alphaBefore, 0.0f, 1.0f);
    material_.diffuse.a = a;
    material_.ambient.a = a;
    d.setMaterial(material_);
    uploadQuad(sprite);   // the cell before the update
    d.setTransform(platform::TransformState::World, sprite.computeWorldMatrix(true));
    // The texture after the update: an image change shows at once. An image never loaded
    // draws nothing.
    const platform::TextureId texture = textureFor(index);
    d.setTexture(0, texture);
    if (sprite.visible && texture != 0)
        d.drawPrimitive(platform::PrimitiveType::TriangleStrip, 0, 2);
    // The trail is sampled after drawing, whether or not the sprite was drawn.
    sprite.sampleTrail();
}
