/*
 * A test double for platform::Device that stores each setter's value in a public field or map and
 * answers getters from them. drawPrimitive snapshots the world transform, material, stage-0
 * texture, ambient value and first stream vertices into a Draw. Tests read the public vectors
 * after the renderer runs, and steer failures beforehand through streamWorks and
 * outOfMemoryOnTexture. Only texture stage 0 is kept for textures and stage states.
 */
#pragma once
// A device that draws nothing: it records every call the renderer makes, with the state
// in force at each draw, for the renderer's tests.

#include "platform/device/device.h"

#include <map>
#include <new>
#include <string>
#include <vector>

class RecordingDevice final : public platform::Device {
public:
    struct Draw {
        glm::mat4 world{1.0f};
        platform::Material material;
        platform::TextureId texture = 0;
        std::uint32_t ambient = 0;
        platform::QuadVertex vertices[4];
    };
    struct TextDraw {
        platform::FontId font = 0;
        std::string text;
        platform::TextRect rect;
        std::uint32_t argb = 0;
    };

    void setTransform(platform::TransformState which, const glm::mat4& m) override { transforms[which] = m; }
    glm::mat4 getTransform(platform::TransformState which) const override
    {
        const auto it = transforms.find(which);
        // A transform never set reads as identity, so a draw made before any setTransform records
        // an identity world matrix.
        return it == transforms.end() ? glm::mat4(1.0f) : it->second;
    }
    void setMaterial(const platform::Material& m) override { material = m; }
    void setRenderState(platform::RenderState s, std::uint32_t v) override
    {
        renderStates[s] = v;
        // renderStates keeps only the latest Ambient value, while ambientHistory keeps every one
        // in order so tests can see each change between draws.
        if (s == platform::RenderState::Ambient)
            ambientHistory.push_back(v);
    }
    void setTextureStageState(int stage, platform::TextureStageState s, std::uint32_t v) override
    {
        if (stage == 0)
            stageStates[s] = v;
    }
    platform::TextureId createTexture(const platform::Image& image) override
    {
        if (outOfMemoryOnTexture)
            throw std::bad_alloc();
        textureSizes.push_back({image.width, image.height});
        // The id is the count after the push, so the first texture gets 1 and the second 2.
        // Releasing only appends to released, so ids are never reused.
        return static_cast<platform::TextureId>(textureSizes.size());
    }
    void releaseTexture(platform::TextureId t) override { released.push_back(t); }
    void setTexture(int stage, platform::TextureId t) override
    {
        if (stage == 0)
            texture = t;
    }
    bool setStreamSource(platform::VertexBuffer* b) override
    {
        stream = b;
        return streamWorks;
    }
    void drawPrimitive(platform::PrimitiveType, int start, int count) override
    {
        Draw d;
        d.world = getTransform(platform::TransformState::World);
        d.material = material;
        d.texture = texture;
        // operator[] inserts 0 when Ambient was never set, so such a draw records ambient 0.
        d.ambient = renderStates[platform::RenderState::Ambient];
        // Reads indices 0 to 3 of the stream whatever start and count are. With no stream bound,
        // the vertices stay default-constructed.
        for (int i = 0; i < 4 && stream != nullptr; ++i)
            d.vertices[i] = stream->data()[i];
        draws.push_back(d);
        primitiveCounts.push_back({start, count});
    }
    platform::FontId createFont(const platform::FontRequest& r) override
    {
        fontRequests.push_back(r);
        // The first font gets 101 and the second 102. The face "No Such Face At All" gets 0, which
        // lets tests exercise a failed font creation.
        return r.face == "No Such Face At All" ? 0 : static_cast<platform::FontId>(100 + fontRequests.size());
    }
    void releaseFont(platform::FontId) override {}
    void drawText(platform::FontId f, std::string_view text, const platform::TextRect& rect,
                  std::uint32_t argb) override
    {
        texts.push_back({f, std::string(text), rect, argb});
    }
    void clear(std::uint32_t argb) override { clears.push_back(argb); }
    void beginScene() override { ++scenes; }
    void endScene() override {}
    void present() override { ++presents; }

    std::map<platform::TransformState, glm::mat4> transforms;
    std::map<platform::RenderState, std::uint32_t> renderStates;
    std::map<platform::TextureStageState, std::uint32_t> stageStates;
    std::vector<std::uint32_t> ambientHistory;
    platform::Material material;
    platform::TextureId texture = 0;
    platform::VertexBuffer* stream = nullptr;
    bool streamWorks = true;
    bool outOfMemoryOnTexture = false;   // createTexture throws as an exhausted allocator does
    std::vector<std::pair<int, int>> textureSizes;
    std::vector<platform::TextureId> released;
    std::vector<Draw> draws;
    std::vector<std::pair<int, int>> primitiveCounts;
    std::vector<platform::FontRequest> fontRequests;
    std::vector<TextDraw> texts;
    std::vector<std::uint32_t> clears;
    int scenes = 0;
    int presents = 0;
};
