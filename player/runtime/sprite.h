#pragma once
// One screen object of the running show: an image sprite (a textured quad showing one cell of
// a sprite sheet) or a text sprite (a line of text drawn with a font).
//
// The sprite needs no window and no device: it maps pixels to world points through the
// camera's view and projection alone (setCamera), and the renderer reads its state.
//
// Coordinates: an image sprite's position is in world units (its points were converted when
// the show was loaded); a text sprite's position is in pixels of the 1024 x 768 frame.
//
// What the renderer does with each sprite, once per frame, in draw-list order:
//   1. delta = takeAmbientDelta(); add it to its AmbientLight before drawing this sprite.
//      Keep a copy of `color` and `alpha` (the tint and opacity drawn are those from before
//      the update).
//   2. Text sprite: left/top = position.x/.y truncated (before the update);
//      computeWorldMatrix(true) (runs the update); draw `text` with font `fontIndex` and
//      textColorARGB() when `visible` (both after the update); sampleTrail().
//   3. Image sprite: its texture is the one loaded under `imageName` (after the update);
//      nothing of the sprite is drawn while there is none (an image never loaded).
//      - When `visible` before the update: ghosts of `trail`, oldest first, each with
//        matrixAt(false, p.x, p.y, p.z) and alpha trailGhostAlpha(k), tint and cell as below.
//      - Material alpha = alpha, tint = color / 255 (before the update);
//        writeFrameTexCoords(quad) (the cell before the update);
//        world = computeWorldMatrix(true) (runs the update);
//        draw when `visible` (after the update); sampleTrail().
// The frame loop calls takePendingSound() once per sprite per frame and plays the sound
// when the index is 0 or more.
//
// Public state the renderer and the frame loop read: isText, visible, alpha (0..1),
// color and textColor (0..255 each), imageName, text, fontIndex, fontFace, textStyle,
// position, trail (oldest first), trailFade, worldMatrix.

#include "platform/maths/d3dx_maths.h"
#include "player/runtime/camera.h"
#include "player/runtime/colors.h"
#include "player/runtime/quad.h"
#include "script/records.h"

#include <glm/vec2.hpp>

#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class Sprite {
public:
    // --- state ---------------------------------------------------------------------------
    d3dx::Vector3 position{0.0f, 0.0f, 0.0f};   // top-left corner of the image, or text pixel position
    d3dx::Vector3 scale{1.0f, 1.0f, 1.0f};      // world size of the unit quad per axis
    d3dx::Vector3 rotation{0.0f, 0.0f, 0.0f};   // radians about x, y, z
    d3dx::Matrix worldMatrix{1.0f};             // last matrix built for an image sprite
    std::string imageName;                      // bare file name: the renderer's texture key
    glm::vec2 pendingScreenPosition{-1.0f, -1.0f};  // pixels still to become `position`; none while both < 0
    glm::vec2 pendingPixelSize{-1.0f, -1.0f};   // pixels still to become `scale`; none while both < 0
    glm::vec2 pixelSizeFactor{1.0f, 1.0f};      // multiplies the pending pixel size (ScaleImage)
    const Camera* camera = nullptr;             // borrowed: the renderer's view and projection
    ScriptSprite* scriptSprite = nullptr;       // borrowed: the paths, points and speed followed
    int pointIndex = 0;                         // target point in the current path
    int pathIndex = 0;                          // current path
    bool stationary = false;                    // never moves; applies its point's effects every frame
    bool visible = true;
    int waitFrames = 0;                         // pause counter
    float alpha = 1.0f;                         // opacity
    float alphaStep = 0.0f;                     // alpha change per frame while a fade runs
    int frameColumn = 0;                        // current sheet cell, 0-based
    int frameRow = 0;
    glm::vec2 framePixelSize{1.0f, 1.0f};       // pixel size of one sheet cell
    float framesPerCell = 10.0f;
    int sheetColumns = 1;
    int sheetRows = 1;
    bool animating = false;
    int endRow = 1;                             // last cell, 1-based
    int endColumn = 1;
    int startRow = 1;                           // first cell, 1-based
    int startColumn = 1;
    int loopsLeft = -1;                         // plays still to run; -1 endless, 0 stops
    int frameStep = 1;                          // columns per cell change
    int frameCountdown = 0;                     // frames until the next cell change
    bool isText = false;
    std::string text;
    Rgb textColor{0, 0, 0};
    int fontIndex = 0;
    std::string fontFace;
    std::vector<std::string> textStyle;         // style fields, "S" first
    int pendingSound = -1;                      // sound index requested by PlaySound; -1 none
    bool flipVertical = false;
    bool flipHorizontal = false;
    Rgb pendingAmbientDelta{0, 0, 0};           // Brighten/Darken still to reach the renderer
    Rgb color{255, 255, 255};                   // tint of an image sprite
    int playOnceState = 0;                      // 0 normal, 1 plays its animation once, 2 started
    int colorFadeFrames = 0;                    // frames of colour change still to run
    Rgb colorStep{0, 0, 0};                     // colour change per frame
    std::deque<d3dx::Vector3> trail;            // recorded positions, oldest first
    int framesSinceTrailSample = 0;
    float unprojectDepth = 0.0f;                // screen depth of the next unprojection
    float trailFade = 1.0f;                     // alpha drop per ghost, in 1/255
    int trailInterval = 1;                      // frames between two trail positions
    int trailLength = 50;                       // most positions kept
    bool trailOn = false;

    // --- per frame -----------------------------------------------------------------------
    // Fades, colour change, path following with the point effects, sheet animation.
    void update();
    // With advance: counts the frame for the trail and runs update(). Text sprites get the
    // identity. Converts a pending screen position or pixel size; a new scale shows from the
    // next call.
    d3dx::Matrix computeWorldMatrix(bool advance);
    // The world matrix with the position replaced by (x, y, z); the position is kept.
    d3dx::Matrix matrixAt(bool advance, float x, float y, float z);
    // The pixel (px, py) at screen depth `depth` as a world point; empty without a camera.
    std::optional<d3dx::Vector3> screenToWorld(float px, float py, float depth);
    // The pending screen position at `unprojectDepth` through `world`; resets the depth to 0.
    // Empty without a camera or when `world` cannot be inverted.
    std::optional<d3dx::Vector3> unproject(const d3dx::Matrix& world);
    // Turns the pending pixel size into `scale`, measured through `world`.
    void pixelSizeToScale(const d3dx::Matrix& world);
    // Texture coordinates of the current cell, flips applied; diffuse colours untouched.
    void writeFrameTexCoords(Quad& quad) const;
    void stepAnimation();
    std::uint32_t textColorARGB() const;
    int takePendingSound();
    Rgb takeAmbientDelta();
    void sampleTrail();
    // Opacity of trail ghost k (0 oldest) of the trail as it stands, within 0..1.
    float trailGhostAlpha(std::size_t k) const;
    // Colour number red + 256 x green + 65536 x blue to components (blue unmasked).
    static Rgb unpackColor(int packed);

    // --- path following and point effects ----------------------------------------------
    void step();
    glm::vec2 moveTowardPoint() const;
    int nextPathIndex() const;
    int nextPointIndex();
    void randomizePoint(ScriptPoint& point);
    void applyPointEffects(ScriptPoint point);
    // World units (image sprite) or pixels (text sprite) per frame, from the script speed.
    float stepSize() const;

    // --- accessors -----------------------------------------------------------------------
    void setScriptSprite(ScriptSprite* sprite) { scriptSprite = sprite; }
    void setCamera(const Camera* c) { camera = c; }
    void setPosition(float px, float py, float pz) { position = {px, py, pz}; }
    void setX(float v) { position.x = v; }
    void setY(float v) { position.y = v; }
    void setZ(float v) { position.z = v; }
    void addX(float v) { position.x += v; }
    void addY(float v) { position.y += v; }
    void addZ(float v) { position.z += v; }
    float x() const { return position.x; }
    float y() const { return position.y; }
    float z() const { return position.z; }
    // Scale axes count from 1 (1 x, 2 y, any other z); rotation axes from 0 (0 x, 1 y, other z).
    void setScale(int axis, float value) { scaleRef(axis) = value; }
    float scaleAxis(int axis) const { return const_cast<Sprite*>(this)->scaleRef(axis); }
    void setRotation(int axis, float angle) { rotationRef(axis) = angle; }
    void addRotation(int axis, float angle) { rotationRef(axis) += angle; }
    float rotationAxis(int axis) const { return const_cast<Sprite*>(this)->rotationRef(axis); }
    void setScreenPosition(float px, float py) { pendingScreenPosition = {px, py}; }
    void setPixelSize(float width, float height) { pendingPixelSize = {width, height}; }
    void setImageName(std::string name) { imageName = std::move(name); }
    void setStationary(bool v) { stationary = v; }
    bool isStationary() const { return stationary; }
    void setVisible(bool v) { visible = v; }
    bool isVisible() const { return visible; }
    void setAlpha(float v) { alpha = v; }
    void addAlpha(float v) { alpha += v; }
    void setIsText(bool v) { isText = v; }
    void setText(std::string t) { text = std::move(t); }
    void setTextColor(int r, int g, int b) { textColor = {r, g, b}; }
    void setFontIndex(int i) { fontIndex = i; }
    void setFontFace(std::string face) { fontFace = std::move(face); }
    void setTextStyle(std::vector<std::string> fields) { textStyle = std::move(fields); }
    void setFlipVertical(bool v) { flipVertical = v; }
    void setFlipHorizontal(bool v) { flipHorizontal = v; }
    void setPlayOnceState(int s) { playOnceState = s; }

private:
    float& scaleRef(int axis) { return axis == 1 ? scale.x : axis == 2 ? scale.y : scale.z; }
    float& rotationRef(int axis) { return axis == 0 ? rotation.x : axis == 1 ? rotation.y : rotation.z; }
    // The target point, after wrapping an index that ran past its list; null when the sprite
    // has no path or its path no point.
    ScriptPoint* targetPoint();
    // The target point as the indices stand; null when they lie outside the lists.
    const ScriptPoint* currentPoint() const;
    // Keeps alpha within 0..1 and the colours within 0..255.
    void clampDrawState();
    // Scaling x rotations, rebuilt only when scale or rotation changed: the trail's ghosts ask
    // for one matrix each per frame.
    const d3dx::Matrix& scaleRotationMatrix();

    d3dx::Vector3 cachedScale_{std::nanf(""), 0.0f, 0.0f};
    d3dx::Vector3 cachedRotation_{0.0f, 0.0f, 0.0f};
    d3dx::Matrix cachedScaleRotation_{1.0f};
};
