/*
 * Exercises the Renderer against a RecordingDevice that records render states, clears, draws,
 * texts and font requests instead of drawing them. Each fixture test gets its own media folder
 * holding two small PPM pictures and a message-box hook that collects every box as "caption|text".
 * Tests load textures, add sprites through addSprite, run renderFrame and then compare what the
 * device saw. The order checked is: textures load by name, sprites draw in list order with their
 * trail ghosts first, and a stop check or a failing device cuts the frame short and asks to quit.
 */
#include "player/render/renderer.h"
#include "recording_device.h"

#include "platform/window/message_box.h"
#include "platform/window/show_window.h"
#include "player/render/startup_messages.h"
#include "script/effects.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <deque>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::RenderState;

namespace {

// Writes a binary PPM (P6) of the given size with every pixel the same, so texture sizes can be
// read back from device_->textureSizes.
void writePpm(const fs::path& file, int width, int height)
{
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int i = 0; i < width * height; ++i)
        out << char(10) << char(20) << char(30);
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name, so concurrent runs and separate
        // tests never share files.
        media_ = fs::temp_directory_path() /
                 ("renderer-test-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(media_);
        writePpm(media_ / "a.ppm", 4, 2);
        writePpm(media_ / "b.ppm", 3, 3);
        // Routes every message box into messages_ so tests can compare the exact texts and no box
        // waits for an answer.
        platform::setMessageBoxHook([this](const std::string& caption, const std::string& text) {
            messages_.push_back(caption + "|" + text);
        });
        // The raw pointer is kept before ownership moves into renderer_; it stays valid as long as
        // renderer_ owns the device.
        auto device = std::make_unique<RecordingDevice>();
        device_ = device.get();
        ASSERT_TRUE(renderer_.initDevice(std::move(device)));
        renderer_.setMediaFolder(media_);
    }
    void TearDown() override
    {
        // Clears the hook so a later test never writes into this fixture's destroyed vector.
        platform::setMessageBoxHook(nullptr);
        fs::remove_all(media_);
    }

    // A sprite that stands still and keeps the state the test gives it.
    Sprite& imageSprite(const std::string& image)
    {
        // A deque never moves existing elements on emplace_back, so the Sprite pointers handed to
        // the renderer stay valid as more sprites are added.
        sprites_.emplace_back();
        Sprite& s = sprites_.back();
        // Every image sprite stands at (0.5, -0.25) with depth 0.99; later tests read that x and y
        // back from the world matrix.
        renderer_.addSprite(&s, 0.5f, -0.25f, 0.99f, image);
        return s;
    }

    fs::path media_;
    std::vector<std::string> messages_;
    RecordingDevice* device_ = nullptr;
    Renderer renderer_;
    std::deque<Sprite> sprites_;   // stable addresses
};

TEST_F(RendererTest, InitialisationSetsTheFixedStatesTheQuadAndTheCamera)
{
    const auto& rs = device_->renderStates;
    EXPECT_EQ(rs.at(RenderState::CullMode), platform::CullNone);
    EXPECT_EQ(rs.at(RenderState::Lighting), 1u);
    EXPECT_EQ(rs.at(RenderState::Ambient), 0xFFFFFFFFu);
    EXPECT_EQ(rs.at(RenderState::DiffuseMaterialSource), platform::MaterialSourceMaterial);
    EXPECT_EQ(rs.at(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(rs.at(RenderState::SrcBlend), platform::BlendSrcAlpha);
    EXPECT_EQ(rs.at(RenderState::DestBlend), platform::BlendInvSrcAlpha);
    EXPECT_EQ(device_->stageStates.at(platform::TextureStageState::AlphaOp), platform::OpModulate);
    EXPECT_EQ(device_->stageStates.at(platform::TextureStageState::AlphaArg1), platform::ArgDiffuse);
    EXPECT_EQ(device_->stageStates.at(platform::TextureStageState::AlphaArg2), platform::ArgTexture);
    const Camera camera = showCamera();
    EXPECT_EQ(device_->getTransform(platform::TransformState::View), camera.view);
    EXPECT_EQ(device_->getTransform(platform::TransformState::Projection), camera.projection);
    // initDevice already clears once, so a fresh renderer has exactly one recorded clear.
    EXPECT_EQ(device_->clears, (std::vector<std::uint32_t>{0xFF0000FFu}));
    EXPECT_EQ(device_->material.diffuse.a, 1.0f);
    EXPECT_EQ(device_->material.ambient.r, 1.0f);
}

TEST_F(RendererTest, AFrameWithoutSpritesIsTheClearColourAlone)
{
    renderer_.renderFrame();
    renderer_.setClearColor(0xFF123456);
    // setClearColor takes effect from the next frame, so the two frames plus the clear from
    // initialisation give three clears.
    renderer_.renderFrame();
    EXPECT_EQ(device_->clears, (std::vector<std::uint32_t>{0xFF0000FFu, 0xFF0000FFu, 0xFF123456u}));
    EXPECT_TRUE(device_->draws.empty());
    EXPECT_EQ(device_->scenes, 2);
    EXPECT_EQ(device_->presents, 2);
    EXPECT_FALSE(renderer_.quitRequested());
}

// loadTexture keeps one slot per distinct name in first-seen order: repeats load nothing and show
// no second message. A missing file still takes its slot, holding texture id 0, so later names
// keep their indices; findTexture compares names case-sensitively.
TEST_F(RendererTest, EveryFileIsLoadedOnceAndAMissingOneIsReportedOnceAndKeepsItsPlace)
{
    renderer_.loadTexture("a.ppm");
    renderer_.loadTexture("gone.png");
    renderer_.loadTexture("a.ppm");
    renderer_.loadTexture("gone.png");
    renderer_.loadTexture("b.ppm");
    EXPECT_EQ(renderer_.textureNames(), (std::vector<std::string>{"a.ppm", "gone.png", "b.ppm"}));
    EXPECT_EQ(device_->textureSizes, (std::vector<std::pair<int, int>>{{4, 2}, {3, 3}}));
    EXPECT_EQ(renderer_.findTexture("b.ppm"), 2);
    EXPECT_EQ(renderer_.findTexture("B.ppm"), -1);
    EXPECT_EQ(messages_, (std::vector<std::string>{"|Texture gone.png not found!"}));
    EXPECT_EQ(renderer_.textures()[1], 0u);
}

// A sprite whose image loaded as 0 or was never loaded draws nothing. The two draws are therefore
// b (texture slot 1) and then a (slot 0), in the order the sprites were added.
TEST_F(RendererTest, SpritesAreDrawnInListOrderEachWithItsOwnTextureAndNothingForAMissingImage)
{
    renderer_.loadTexture("a.ppm");
    renderer_.loadTexture("b.ppm");
    renderer_.loadTexture("gone.png");
    imageSprite("b.ppm");
    imageSprite("gone.png");
    imageSprite("never-loaded.png");
    imageSprite("a.ppm");
    renderer_.renderFrame();
    ASSERT_EQ(device_->draws.size(), 2u);
    EXPECT_EQ(device_->draws[0].texture, renderer_.textures()[1]);
    EXPECT_EQ(device_->draws[1].texture, renderer_.textures()[0]);
    // Every draw is one quad: two primitives from vertex 0.
    for (const auto& [start, count] : device_->primitiveCounts) {
        EXPECT_EQ(start, 0);
        EXPECT_EQ(count, 2);
    }
    // The sprites were updated and placed: the matrix carries the position.
    EXPECT_FLOAT_EQ(device_->draws[0].world[3][0], 0.5f);
    EXPECT_FLOAT_EQ(device_->draws[0].world[3][1], -0.25f);
    // addSprite gives each sprite the renderer's camera.
    EXPECT_EQ(sprites_[0].camera, &renderer_.camera());
}

// The draw takes tint, alpha and sheet cell before the sprite's update runs. The tint goes to the
// ambient colour and the alpha to the diffuse alpha. Column 1 of a two-column sheet spans u 0.5 to
// 1.0.
TEST_F(RendererTest, TintOpacityAndCellAreThoseFromBeforeTheUpdate)
{
    renderer_.loadTexture("a.ppm");
    Sprite& s = imageSprite("a.ppm");
    s.color = {255, 128, 0};
    s.alpha = 0.5f;
    s.sheetColumns = 2;
    s.frameColumn = 1;
    // A fade and a colour change that the update applies after the values were taken.
    s.alphaStep = 0.25f;
    s.colorFadeFrames = 1;
    s.colorStep = {-100, -100, -100};
    renderer_.renderFrame();
    ASSERT_EQ(device_->draws.size(), 1u);
    const auto& d = device_->draws[0];
    EXPECT_FLOAT_EQ(d.material.ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(d.material.ambient.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(d.material.ambient.b, 0.0f);
    EXPECT_FLOAT_EQ(d.material.diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(d.material.diffuse.r, 1.0f);   // the diffuse colour stays white
    EXPECT_FLOAT_EQ(d.vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(d.vertices[1].u, 1.0f);
    EXPECT_FLOAT_EQ(d.vertices[2].v, 1.0f);
    // After the frame the update has added alphaStep: 0.5 + 0.25.
    EXPECT_FLOAT_EQ(s.alpha, 0.75f);
    renderer_.renderFrame();
    EXPECT_FLOAT_EQ(device_->draws[1].material.diffuse.a, 0.75f);
    // The colour step showed only in this second frame: red 255 - 100 = 155.
    EXPECT_FLOAT_EQ(device_->draws[1].material.ambient.r, 155.0f / 255.0f);
}

// With n ghosts and fade f, ghost k (oldest first) has alpha (255 - (n - k + 1) * f) / 255. Here n
// = 50 and f = 1, so ghost 0 is 204/255 and ghost 49 is 253/255. Ghosts use the sprite's tint,
// texture and cell, and the sprite draws last at full alpha.
TEST_F(RendererTest, TrailGhostsAreDrawnOldestFirstBelowTheSpriteWithFallingAlpha)
{
    renderer_.loadTexture("a.ppm");
    Sprite& s = imageSprite("a.ppm");
    s.trailOn = true;
    s.trailFade = 1.0f;
    for (int k = 0; k < 50; ++k)
        s.trail.push_back({0.01f * k, 0.0f, 0.99f});
    s.color = {10, 20, 30};
    // The cell at column 3 of 3, row 2 of 2, mirrored left to right; the animation moves
    // on in the update, after the ghosts and the sprite took this cell.
    s.sheetColumns = 3;
    s.sheetRows = 2;
    s.frameColumn = 2;
    s.frameRow = 1;
    s.flipHorizontal = true;
    s.animating = true;
    s.startColumn = 1;
    s.endColumn = 3;
    s.startRow = 1;
    s.endRow = 2;
    s.frameCountdown = 0;
    renderer_.renderFrame();
    ASSERT_EQ(device_->draws.size(), 51u);
    // Cell column 2 of 3 spans u 2/3 to 1 and row 1 of 2 spans v 0.5 to 1. The flip swaps the u
    // values, so the left vertices get 1 and the right ones 2/3.
    const float expectedU[4] = {1.0f, 2.0f / 3.0f, 1.0f, 2.0f / 3.0f};
    const float expectedV[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    for (int k = 0; k <= 50; ++k) {
        const auto& g = device_->draws[static_cast<std::size_t>(k)];
        const std::string which = k < 50 ? "ghost " + std::to_string(k) : std::string("sprite");
        if (k < 50) {
            EXPECT_NEAR(g.material.diffuse.a, (204.0f + k) / 255.0f, 1e-6) << which;
            EXPECT_NEAR(g.world[3][0], 0.01f * k, 1e-6) << which;
        }
        EXPECT_FLOAT_EQ(g.material.ambient.a, g.material.diffuse.a) << which;
        EXPECT_FLOAT_EQ(g.material.ambient.r, 10.0f / 255.0f) << which;
        EXPECT_FLOAT_EQ(g.material.ambient.b, 30.0f / 255.0f) << which;
        EXPECT_EQ(g.texture, renderer_.textures()[0]) << which;
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(g.vertices[v].u, expectedU[v]) << which << " vertex " << v;
            EXPECT_FLOAT_EQ(g.vertices[v].v, expectedV[v]) << which << " vertex " << v;
        }
    }
    EXPECT_FLOAT_EQ(device_->draws[50].material.diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(device_->draws[50].world[3][0], 0.5f);
    EXPECT_FLOAT_EQ(s.position.x, 0.5f);   // ghosts leave the position as it was
    // Checks that the animation moved off the drawn cell inside the same frame, after every draw
    // had already used it.
    EXPECT_FALSE(s.frameColumn == 2 && s.frameRow == 1) << "the animation did not move on";
}

TEST_F(RendererTest, GhostsFadedOutEntirelyAreNotDrawn)
{
    renderer_.loadTexture("a.ppm");
    Sprite& s = imageSprite("a.ppm");
    // Five ghosts at a fade of 100: alphas (255 - 600) ... (255 - 200) / 255, only the
    // newest above 0.
    s.trailFade = 100.0f;
    for (int k = 0; k < 5; ++k)
        s.trail.push_back({0.1f * k, 0.0f, 0.99f});
    renderer_.renderFrame();
    // By the formula, ghosts 0 to 3 have alpha at or below zero and are skipped; only ghost 4
    // (55/255 at x 0.4) and the sprite are drawn.
    ASSERT_EQ(device_->draws.size(), 2u);
    EXPECT_NEAR(device_->draws[0].material.diffuse.a, 55.0f / 255.0f, 1e-6);
    EXPECT_NEAR(device_->draws[0].world[3][0], 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(device_->draws[1].material.diffuse.a, 1.0f);
}

// A sprite that stands on one point and applies its effects every frame.
ScriptSprite standingScript(const std::string& effects)
{
    // Builds one path with one point whose effects are parsed from the paren groups; pathCount is
    // set to match the single path.
    ScriptSprite script;
    ScriptPath path;
    ScriptPoint point;
    point.effects = parseEffects(extractParenGroups(effects));
    path.points.push_back(point);
    script.paths.push_back(path);
    script.pathCount = 1;
    return script;
}

TEST_F(RendererTest, AnImageChangeShowsAtOnceOnTheSpriteAndFromTheNextFrameOnItsGhosts)
{
    renderer_.loadTexture("a.ppm");
    renderer_.loadTexture("b.ppm");
    const platform::TextureId a = renderer_.textures()[0];
    const platform::TextureId b = renderer_.textures()[1];
    ScriptSprite script = standingScript("(23,S:b.ppm)");
    Sprite& s = imageSprite("a.ppm");
    s.setScriptSprite(&script);
    s.setStationary(true);
    // Two ghosts are already in the trail, so the first frame draws three quads.
    s.trail = {{0.1f, 0.0f, 0.99f}, {0.2f, 0.0f, 0.99f}};

    // Returns only the textures drawn in the next frame, by starting at the draw count from before
    // it.
    auto texturesOfFrame = [&]() {
        const std::size_t first = device_->draws.size();
        renderer_.renderFrame();
        std::vector<platform::TextureId> used;
        for (std::size_t i = first; i < device_->draws.size(); ++i)
            used.push_back(device_->draws[i].texture);
        return used;
    };
    using Used = std::vector<platform::TextureId>;
    // The ghosts take the image from before the update, while the sprite draws with the image the
    // effect switched to in this frame.
    EXPECT_EQ(texturesOfFrame(), (Used{a, a, b})) << "ghosts before the change, the sprite after it";
    EXPECT_EQ(texturesOfFrame(), (Used{b, b, b}));
    script.paths[0].points[0].effects = parseEffects(extractParenGroups("(23,S:never-loaded.png)"));
    // The sprite now has an image that was never loaded and draws nothing; its ghosts still hold b
    // from the frame before. In the next frame the ghosts carry the unloaded image too, so nothing
    // is drawn.
    EXPECT_EQ(texturesOfFrame(), (Used{b, b})) << "an image never loaded draws nothing";
    EXPECT_EQ(texturesOfFrame(), Used{});
    script.paths[0].points[0].effects = parseEffects(extractParenGroups("(23,S:a.ppm)"));
    // Back on a, the sprite draws at once, but its ghosts still hold the unloaded image for one
    // more frame.
    EXPECT_EQ(texturesOfFrame(), Used{a});
    EXPECT_EQ(texturesOfFrame(), (Used{a, a, a}));
}

TEST_F(RendererTest, TextureNamesThatAreNoBareFileNameReachNoFile)
{
    // Files that a path built from the name would reach: in a folder inside the media
    // folder, and the media folder seen from its parent.
    fs::create_directories(media_ / "sub");
    writePpm(media_ / "sub" / "c.ppm", 2, 2);
    const std::string viaParent = "../" + media_.filename().string() + "/a.ppm";
    // The last name is seven bytes with a NUL after "a.ppm", so only a comparison of the full
    // string tells it apart from the real file.
    const std::vector<std::string> names = {"sub/c.ppm", viaParent, ".", "..", "", std::string("a.ppm\0x", 7)};
    for (const std::string& name : names)
        renderer_.loadTexture(name);
    EXPECT_TRUE(device_->textureSizes.empty());
    // Each rejected name shows one message and keeps its own slot with texture id 0.
    EXPECT_EQ(messages_.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(renderer_.textures()[i], 0u) << names[i];
}

// A device that runs out of memory while making the texture is reported as not found. loadTexture
// throws nothing, and the slot keeps id 0, so the sprite using it is skipped.
TEST_F(RendererTest, ATextureThatExhaustsMemoryIsOnlyNotFound)
{
    device_->outOfMemoryOnTexture = true;
    EXPECT_NO_THROW(renderer_.loadTexture("a.ppm"));
    device_->outOfMemoryOnTexture = false;
    renderer_.loadTexture("b.ppm");
    EXPECT_EQ(messages_, (std::vector<std::string>{"|Texture a.ppm not found!"}));
    EXPECT_EQ(renderer_.textures()[0], 0u);
    EXPECT_NE(renderer_.textures()[1], 0u);
    imageSprite("a.ppm");
    imageSprite("b.ppm");
    renderer_.renderFrame();
    ASSERT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(device_->draws[0].texture, renderer_.textures()[1]);
}

// visible = false skips the trail as well as the sprite.
TEST_F(RendererTest, AnInvisibleSpriteDrawsNeitherItselfNorItsTrail)
{
    renderer_.loadTexture("a.ppm");
    Sprite& s = imageSprite("a.ppm");
    s.trailOn = true;
    s.trail.push_back({0.0f, 0.0f, 0.99f});
    s.visible = false;
    renderer_.renderFrame();
    EXPECT_TRUE(device_->draws.empty());
}

// The ambient colour is shared state, starting at 0xFFFFFFFF. Each sprite's pending delta is added
// to it with every channel clamped to 0..255 before that sprite draws. +100 stays at 255, -300
// goes to 0, and +50 red gives 0x32. The delta is then cleared, and the result carries into the
// next frame.
TEST_F(RendererTest, AmbientChangesAreClampedAndStayForLaterSpritesAndFrames)
{
    renderer_.loadTexture("a.ppm");
    Sprite& brighten = imageSprite("a.ppm");
    Sprite& darken = imageSprite("a.ppm");
    Sprite& later = imageSprite("a.ppm");
    brighten.pendingAmbientDelta = {100, 100, 100};
    darken.pendingAmbientDelta = {-300, -300, -300};
    later.pendingAmbientDelta = {50, 0, 0};
    renderer_.renderFrame();
    ASSERT_EQ(device_->draws.size(), 3u);
    EXPECT_EQ(device_->draws[0].ambient, 0xFFFFFFFFu);
    EXPECT_EQ(device_->draws[1].ambient, 0xFF000000u);
    EXPECT_EQ(device_->draws[2].ambient, 0xFF320000u);
    EXPECT_EQ(later.pendingAmbientDelta, (Rgb{0, 0, 0}));
    renderer_.renderFrame();
    EXPECT_EQ(device_->draws[3].ambient, 0xFF320000u);
}

TEST_F(RendererTest, TextSpritesGetAFontOfTheirOwnAndAreDrawnAtTheirPixelPositionInTheirColour)
{
    // Each addFont call returns a new index, even for an identical request or a face that does not
    // exist.
    const int first = renderer_.addFont({"Arial", 12, true, false, true, false});
    const int second = renderer_.addFont({"Arial", 12, true, false, true, false});
    const int missing = renderer_.addFont({"No Such Face At All", 20, false, true, false, true});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(missing, 2);
    ASSERT_EQ(device_->fontRequests.size(), 3u);
    const platform::FontRequest& r = device_->fontRequests[0];
    // The height is twice the size, and the width is size x 0.58 cut toward zero: 12 x 0.58 = 6.96
    // gives 6.
    EXPECT_EQ(r.height, 24);
    EXPECT_EQ(r.width, 6);
    EXPECT_EQ(r.weight, 600);
    EXPECT_TRUE(r.underline);
    EXPECT_FALSE(r.italic);
    EXPECT_EQ(device_->fontRequests[2].height, 40);
    EXPECT_EQ(device_->fontRequests[2].width, 11);   // 20 x 0.58 = 11.6, cut toward zero
    EXPECT_EQ(device_->fontRequests[2].weight, 400);

    sprites_.emplace_back();
    Sprite& text = sprites_.back();
    text.isText = true;
    text.text = "Hello";
    text.fontIndex = second;
    text.textColor = {255, 128, 0};
    text.alpha = 0.5f;
    renderer_.addSprite(&text, 100.9f, 50.2f, 0.0f, "");
    sprites_.emplace_back();
    Sprite& orphan = sprites_.back();
    orphan.isText = true;
    orphan.text = "not drawn";
    orphan.fontIndex = missing;
    renderer_.addSprite(&orphan, 0, 0, 0, "");
    renderer_.renderFrame();
    ASSERT_EQ(device_->texts.size(), 1u);
    // The font handle comes from RecordingDevice, which hands it out.
    EXPECT_EQ(device_->texts[0].font, 102u);
    EXPECT_EQ(device_->texts[0].text, "Hello");
    // The pixel position is cut toward zero: 100.9 gives 100 and 50.2 gives 50.
    EXPECT_EQ(device_->texts[0].rect.left, 100);
    EXPECT_EQ(device_->texts[0].rect.top, 50);
    // The alpha 0.5 x 255 = 127.5 becomes 0x7F, followed by the text colour bytes FF 80 00. A
    // sprite whose font the device did not make draws no text, and no text sprite makes a quad
    // draw.
    EXPECT_EQ(device_->texts[0].argb, 0x7FFF8000u);
    EXPECT_TRUE(device_->draws.empty());
}

TEST_F(RendererTest, TextSpritesFarOffTheFrameArePlacedAtTheIntRangeEnds)
{
    const int font = renderer_.addFont({"Arial", 12, false, false, false, false});
    struct Case {
        float x, y;
        int left, top;
    };
    // Positions beyond the int range clamp to INT_MAX or INT_MIN, NaN becomes 0, and values in
    // range are cut toward zero (-7.9 gives -7).
    const Case cases[] = {
        {1e12f, -1e12f, INT_MAX, INT_MIN},
        {-3e9f, 3e9f, INT_MIN, INT_MAX},
        {-7.9f, 7.9f, -7, 7},
        {std::nanf(""), 12.5f, 0, 12},
    };
    for (const Case& c : cases) {
        sprites_.emplace_back();
        Sprite& text = sprites_.back();
        text.isText = true;
        text.text = "far";
        text.fontIndex = font;
        renderer_.addSprite(&text, c.x, c.y, 0.0f, "");
    }
    renderer_.renderFrame();
    ASSERT_EQ(device_->texts.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(device_->texts[i].rect.left, cases[i].left) << i;
        EXPECT_EQ(device_->texts[i].rect.top, cases[i].top) << i;
    }
}

// When the quad's vertex stream cannot be bound, the frame is still presented and quitRequested
// turns true.
TEST_F(RendererTest, AQuadThatCannotBeBoundAsksToQuitAfterFinishingTheFrame)
{
    renderer_.loadTexture("a.ppm");
    imageSprite("a.ppm");
    device_->streamWorks = false;
    renderer_.renderFrame();
    EXPECT_TRUE(renderer_.quitRequested());
    EXPECT_EQ(device_->presents, 1);
}

TEST_F(RendererTest, AStopEndsTheFrameBetweenSpritesUnshownAndAsksToQuit)
{
    renderer_.loadTexture("a.ppm");
    for (int i = 0; i < 5; ++i)
        imageSprite("a.ppm");
    // The stop comes while the third sprite is drawn.
    int asked = 0;
    // The check answers true from its third call on.
    renderer_.setStopCheck([&] { return ++asked > 2; });
    renderer_.renderFrame();
    EXPECT_EQ(device_->draws.size(), 2u) << "no sprite after the stop is drawn";
    // A stop ends the frame with no present and sets quitRequested.
    EXPECT_EQ(device_->presents, 0) << "the frame cut short is not shown";
    EXPECT_TRUE(renderer_.quitRequested());
}

TEST_F(RendererTest, AStopWhileAPictureIsReadLeavesItsTextureOutWithoutAMessage)
{
    writePpm(media_ / "large.ppm", 2048, 2048);
    // The stop check is always true here, so reading the large picture is abandoned.
    renderer_.setStopCheck([] { return true; });
    renderer_.loadTexture("large.ppm");
    EXPECT_EQ(renderer_.textures()[0], 0u);
    EXPECT_TRUE(device_->textureSizes.empty());
    // No texture is made and no message is shown.
    EXPECT_TRUE(messages_.empty()) << "the show is ending: no box waits for an answer";
}

TEST(RendererStartup, TheMessagesReadWordForWord)
{
    const std::string address = messages::supportAddress();
    EXPECT_FALSE(address.empty());
    EXPECT_EQ(messages::fullscreenNotSupported(),
              "The requested fullscreen mode is not supported by your video card.\n Please send an email to " +
                  address + " with your video card\n and your default resolution. The program will now quit");
    EXPECT_EQ(messages::deviceFailed(), "DirectX Failed to Initialize. Please contact " + address +
                                            " with your video card, processor, and screen resolution");
    EXPECT_EQ(messages::textureNotFound("smile.jpg"), "Texture smile.jpg not found!");
}

// Runs without the fixture: a ShowWindow that was never created makes initDevice fail, leaves no
// device and shows the fullscreen message.
TEST(RendererStartup, AWindowThatCouldNotBeMadeStopsStartUpWithTheDisplayMessage)
{
    std::vector<std::string> shown;
    platform::setMessageBoxHook([&](const std::string&, const std::string& text) { shown.push_back(text); });
    platform::ShowWindow never;   // not created
    Renderer renderer;
    EXPECT_FALSE(renderer.initDevice(never));
    EXPECT_EQ(renderer.getDevice(), nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{messages::fullscreenNotSupported()}));
    platform::setMessageBoxHook(nullptr);
}

} // namespace
