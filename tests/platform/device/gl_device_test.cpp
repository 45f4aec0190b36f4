// The OpenGL device on a real context (Mesa under Xvfb in the test run), checked on the
// pixels of its frame target.

#include "platform/device/gl_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

using Rgb = std::array<int, 3>;

// Reads the first three bytes of the pixel as red, green and blue, and ignores alpha.
Rgb rgbAt(const Image& frame, int x, int y)
{
    const std::uint8_t* p = frame.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// Each of the three components must lie within the tolerance. The default of 2 absorbs rounding
// from blending and lighting, while 0 demands the exact value.
void expectNear(const Rgb& got, const Rgb& want, const char* what, int tolerance = 2)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << " component " << i;
}

class GlDeviceTest : public ::testing::Test {
protected:
    // A GTEST_SKIP here also skips the test body. Order matters: the window comes first, then
    // init, then the states, the vertex buffer and the textures, all of which need the live
    // device.
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        ASSERT_TRUE(window_.create(" ")) << window_.error();
        device_ = std::make_unique<GlDevice>(window_);
        ASSERT_TRUE(device_->init()) << device_->error();
        // Clip space straight from the quad: x 0..1 and y 0..-1 is the bottom-right quarter.
        device_->setTransform(TransformState::View, glm::mat4(1.0f));
        device_->setTransform(TransformState::Projection, glm::mat4(1.0f));
        // With culling off, both triangles show whichever way they wind.
        device_->setRenderState(RenderState::CullMode, CullNone);
        // Lighting with white ambient lets the material's ambient decide the colour. Blending with
        // source alpha gives a*src + (1-a)*dst, where a is the material's diffuse alpha.
        device_->setRenderState(RenderState::Lighting, 1);
        device_->setRenderState(RenderState::Ambient, 0xFFFFFFFF);
        device_->setRenderState(RenderState::AlphaBlendEnable, 1);
        device_->setRenderState(RenderState::SrcBlend, BlendSrcAlpha);
        device_->setRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
        // The buffer must be unlocked before it is bound as the stream. Each vertex holds a
        // position, a diffuse colour and texture coordinates, the coordinates running 0 to 1
        // across and down, so texel (0, 0) lands at the top-left corner.
        QuadVertex* v = quad_.lock();
        v[0] = {0, 0, 0.5f, 0xFFFFFFFF, 0, 0};
        v[1] = {1, 0, 0.5f, 0xFFFFFFFF, 1, 0};
        // As a strip, vertices 0-1-2 and 1-2-3 make the two triangles of the rectangle.
        v[2] = {0, -1, 0.5f, 0xFFFFFFFF, 0, 1};
        v[3] = {1, -1, 0.5f, 0xFFFFFFFF, 1, 1};
        quad_.unlock();
        ASSERT_TRUE(device_->setStreamSource(&quad_));

        // A 2 x 2 texture: red, green / blue, white.
        Image image;
        image.allocate(2, 2);
        // Four bytes of RGBA per texel, row by row, every alpha 255.
        const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        std::copy(std::begin(texels), std::end(texels), image.rgba.begin());
        texture_ = device_->createTexture(image);
        ASSERT_NE(texture_, 0u);
        Image white;
        white.allocate(1, 1);
        std::fill(white.rgba.begin(), white.rgba.end(), 255);
        // A 1x1 white texture, so that lighting, material and vertex colours show unchanged.
        white_ = device_->createTexture(white);
    }

    // The world matrix is set before each draw. Two strip triangles from vertex 0, with the
    // default identity, cover pixels x 512..1023 and y 384..767.
    void drawQuad(const glm::mat4& world = glm::mat4(1.0f))
    {
        device_->setTransform(TransformState::World, world);
        device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
    }

    ShowWindow window_;
    std::unique_ptr<GlDevice> device_;
    VertexBuffer quad_{4};
    TextureId texture_ = 0;
    TextureId white_ = 0;
};

TEST_F(GlDeviceTest, ClearFillsTheFrame)
{
    // 0xFF204060 splits into alpha FF and then red 0x20, green 0x40, blue 0x60. With nothing drawn
    // the match must be exact.
    device_->clear(0xFF204060);
    const Image frame = device_->readFrame();
    // Every pixel position in these tests assumes this 1024 x 768 frame.
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    for (const auto& [x, y] : {std::pair{0, 0}, {1023, 767}, {512, 384}})
        expectNear(rgbAt(frame, x, y), {0x20, 0x40, 0x60}, "clear colour", 0);
}

TEST_F(GlDeviceTest, ATexturedQuadCoversItsPlaceWithPointSampledTexels)
{
    device_->clear(0xFF000000);
    device_->setTexture(0, texture_);
    device_->setMaterial(Material{});
    drawQuad();
    const Image frame = device_->readFrame();
    // Texel edges fall at x 768 and y 576, so 600/1000 and 450/700 sit one in each quarter. Point
    // sampling keeps each texel's colour unmixed.
    expectNear(rgbAt(frame, 600, 450), {255, 0, 0}, "top-left texel");
    expectNear(rgbAt(frame, 1000, 450), {0, 255, 0}, "top-right texel");
    expectNear(rgbAt(frame, 600, 700), {0, 0, 255}, "bottom-left texel");
    expectNear(rgbAt(frame, 1000, 700), {255, 255, 255}, "bottom-right texel");
    expectNear(rgbAt(frame, 500, 450), {0, 0, 0}, "left of the quad");
    expectNear(rgbAt(frame, 600, 370), {0, 0, 0}, "above the quad");
}

// Four bands (red, green, blue, white) along the longer side of an image.
Image bands(int width, int height)
{
    Image image;
    image.allocate(width, height);
    const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Square images are cut into bands by columns.
    const bool across = width >= height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The band index is coordinate*4/extent, always 0..3. With 2048 rows, row 1023 gives
            // 4092/2048, which is band 1, green.
            const std::size_t band = across ? static_cast<std::size_t>(x) * 4 / width : static_cast<std::size_t>(y) * 4 / height;
            std::uint8_t* p = image.pixel(x, y);
            std::copy_n(colours[band], 3, p);
            p[3] = 255;
        }
    return image;
}

TEST_F(GlDeviceTest, PicturesLargerThanATextureMayBeAreScaledDownToFit)
{
    struct Case {
        int width;
        int height;
        int deviceLimit;   // 0: the context's own
    };
    const Case cases[] = {{20000, 8, 0}, {8, 20000, 0}, {3000, 40, 1024}, {600, 600, 256}};
    const Rgb expected[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (const Case& c : cases) {
        // The limit is set on every case, so an earlier case's cap never carries over. 0 brings
        // back the context's own limit.
        device_->limitTextureSide(c.deviceLimit);
        const TextureId big = device_->createTexture(bands(c.width, c.height));
        ASSERT_NE(big, 0u) << c.width << " x " << c.height;
        device_->clear(0xFF000000);
        device_->setTexture(0, big);
        device_->setMaterial(Material{});
        drawQuad();
        const Image frame = device_->readFrame();
        // The quad covers 512 x 384 pixels from (512, 384): each band a quarter of it.
        for (int band = 0; band < 4; ++band) {
            const bool across = c.width >= c.height;
            // Centres of the four quarter bands: x 576, 704, 832 and 960 across, or y 432, 528,
            // 624 and 720 down. Tolerance 4 allows for the filtering of the downscale.
            const int x = across ? 512 + 128 * band + 64 : 700;
            const int y = across ? 500 : 384 + 96 * band + 48;
            expectNear(rgbAt(frame, x, y), expected[band], "band", 4);
        }
        device_->releaseTexture(big);
    }
}

// A large picture goes in bands, with a look for a stop between them: stopped at any band,
// no texture is made; never stopped, it is drawn as a texture made at once.
TEST_F(GlDeviceTest, ALargePictureGoesInBandsAndAStopBetweenThemMakesNoTexture)
{
    // 16 MiB, its colours in bands of rows, as the pixels go in.
    const Image picture = bands(2047, 2048);
    const Rgb expected[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    int asks = 0;
    // The callback never asks to stop, and it counts how often it is asked.
    const TextureId whole = device_->createTextureUnlessStopped(picture, [&] {
        ++asks;
        return false;
    });
    ASSERT_NE(whole, 0u);
    EXPECT_GE(asks, 4) << "asked between the bands";
    device_->clear(0xFF000000);
    device_->setTexture(0, whole);
    device_->setMaterial(Material{});
    drawQuad();
    const Image frame = device_->readFrame();
    for (int band = 0; band < 4; ++band)
        expectNear(rgbAt(frame, 700, 384 + 96 * band + 48), expected[band], "band", 4);
    device_->releaseTexture(whole);

    for (int saying = 0; saying < asks; ++saying) {
        int asked = 0;
        // It answers stop on call number saying, counted from 0. For saying 2 the calls give
        // false, false, true, so asked must end at 3 and the result must be 0.
        EXPECT_EQ(device_->createTextureUnlessStopped(picture, [&] { return asked++ >= saying; }), 0u)
            << "stopped at ask " << saying;
        EXPECT_EQ(asked, saying + 1) << "nothing more is done once it says so";
    }
}

TEST_F(GlDeviceTest, AmbientLightTimesMaterialAmbientTintsAndDiffuseAlphaBlends)
{
    device_->clear(0xFF000000);
    device_->setTexture(0, white_);
    // 0x80 grey times the material ambient (1, 0.5, 0) gives 128, 64 and 0.
    device_->setRenderState(RenderState::Ambient, 0xFF808080);
    Material m;
    m.ambient = {1.0f, 0.5f, 0.0f, 1.0f};
    device_->setMaterial(m);
    drawQuad();
    Image frame = device_->readFrame();
    expectNear(rgbAt(frame, 700, 500), {128, 64, 0}, "lit tint");

    device_->clear(0xFF0000FF);
    device_->setRenderState(RenderState::Ambient, 0xFFFFFFFF);
    m.ambient = {1, 1, 1, 1};
    // A quarter of white over blue: red and green 0.25*255 ≈ 64, blue 0.25*255 + 0.75*255 = 255.
    m.diffuse.a = 0.25f;
    device_->setMaterial(m);
    drawQuad();
    frame = device_->readFrame();
    expectNear(rgbAt(frame, 700, 500), {64, 64, 255}, "a quarter white over blue");

    // Unlit, the vertices' own colour is used.
    device_->clear(0xFF000000);
    device_->setRenderState(RenderState::Lighting, 0);
    QuadVertex* v = quad_.lock();
    for (int i = 0; i < 4; ++i)
        v[i].diffuse = 0xFF00FF00;
    quad_.unlock();
    drawQuad();
    frame = device_->readFrame();
    expectNear(rgbAt(frame, 700, 500), {0, 255, 0}, "vertex colour");
}

TEST_F(GlDeviceTest, LaterQuadsCoverEarlierOnesAndTheWorldMatrixPlacesThem)
{
    device_->clear(0xFF000000);
    device_->setMaterial(Material{});
    device_->setTexture(0, white_);
    drawQuad();
    device_->setTexture(0, texture_);
    // Moved left by one: the bottom-left quarter, drawn after the white one.
    glm::mat4 left(1.0f);
    // glm is column-major, so [3][0] is the x translation. The quad moves to x -1..0, which is
    // pixels 0..511.
    left[3][0] = -1.0f;
    drawQuad(left);
    device_->setTexture(0, white_);
    Material dim;
    dim.diffuse.a = 0.5f;
    device_->setMaterial(dim);
    drawQuad(left);   // half white over the textured quad
    const Image frame = device_->readFrame();
    expectNear(rgbAt(frame, 700, 500), {255, 255, 255}, "first quad");
    // Half white over red: 0.5*255 + 0.5*255 = 255 red, and 0.5*255 ≈ 128 green and blue.
    expectNear(rgbAt(frame, 100, 450), {255, 128, 128}, "half white over red");
    expectNear(rgbAt(frame, 100, 700), {128, 128, 255}, "half white over blue");
}

TEST_F(GlDeviceTest, DepthOutsideTheZeroToOneRangeIsClipped)
{
    device_->clear(0xFF000000);
    device_->setMaterial(Material{});
    device_->setTexture(0, white_);
    glm::mat4 behind(1.0f);
    behind[3][2] = -0.7f;   // z -0.2: in front of the near plane
    drawQuad(behind);
    glm::mat4 beyond(1.0f);
    beyond[3][2] = 0.7f;    // z 1.2: past the far plane
    drawQuad(beyond);
    Image frame = device_->readFrame();
    // z -0.2 lies inside OpenGL's default -1..1 depth range, so this exact black shows the device
    // clips to 0..1.
    expectNear(rgbAt(frame, 700, 500), {0, 0, 0}, "clipped", 0);
    glm::mat4 near(1.0f);
    near[3][2] = -0.45f;    // z 0.05: inside
    drawQuad(near);
    frame = device_->readFrame();
    expectNear(rgbAt(frame, 700, 500), {255, 255, 255}, "inside");
}

TEST_F(GlDeviceTest, TextIsDrawnFromItsTopLeftPixelInItsColour)
{
    device_->clear(0xFF000000);
    const FontId font = device_->createFont(textSpriteFontRequest("Arial", 20, true, false, false, false));
    ASSERT_NE(font, 0u);
    // The rectangle runs past the frame, so only its top-left corner places the text.
    device_->drawText(font, "HHHH", {100, 50, 1524, 1000}, 0xFFFF0000);
    const Image frame = device_->readFrame();
    int inked = 0;
    int left = 1024;
    int top = 768;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const Rgb c = rgbAt(frame, x, y);
            // Any strongly red pixel counts as ink and must carry little green or blue, since the
            // text is pure red on black.
            if (c[0] > 128) {
                ++inked;
                left = std::min(left, x);
                top = std::min(top, y);
                EXPECT_LT(c[1], 60);
                EXPECT_LT(c[2], 60);
            }
        }
    EXPECT_GT(inked, 100);
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 110);
    EXPECT_GE(top, 50);
    EXPECT_LT(top, 50 + 40);
    // The quads' state is back after the text.
    device_->setMaterial(Material{});
    device_->setTexture(0, texture_);
    // The frame is not cleared, so the red texel at (600, 450) shows that the quad's texture and
    // blend state came back after the text.
    drawQuad();
    expectNear(rgbAt(device_->readFrame(), 600, 450), {255, 0, 0}, "quad after text");
}

TEST_F(GlDeviceTest, PresentShowsTheFrameAndKeepsIt)
{
    device_->clear(0xFF112233);
    device_->present();
    // After present the frame still holds the cleared colour exactly.
    expectNear(rgbAt(device_->readFrame(), 5, 5), {0x11, 0x22, 0x33}, "after present", 0);
    device_->releaseTexture(texture_);
    // Releasing id 0 comes last, and nothing beyond the test ending normally checks it.
    device_->releaseTexture(0);
}

} // namespace
