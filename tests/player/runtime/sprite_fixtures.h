#pragma once
// Small shows for the run-time tests: script sprites built from points written as
// (x, y, "effect table text"), and the renderer's per-frame calls without a device.

#include "player/runtime/camera.h"
#include "player/runtime/sprite.h"
#include "script/effects.h"
#include "script/records.h"

#include <string>
#include <vector>

namespace fixtures {

struct PointSpec {
    float x;
    float y;
    std::string effects;   // as a script writes them, e.g. "(5,640)(1,0)"
};

inline ScriptPoint makePoint(float x, float y, const std::string& effects = "")
{
    ScriptPoint p;
    p.x = x;
    p.y = y;
    p.effects = parseEffects(extractParenGroups(effects));
    return p;
}

inline ScriptPath makePath(const std::vector<PointSpec>& points)
{
    ScriptPath path;
    for (const PointSpec& spec : points)
        path.points.push_back(makePoint(spec.x, spec.y, spec.effects));
    return path;
}

inline ScriptSprite makeScriptSprite(const std::vector<std::vector<PointSpec>>& paths, double speed, int width = 100,
                                     int height = 100)
{
    ScriptSprite s;
    s.speed = speed;
    s.width = width;
    s.height = height;
    for (const auto& points : paths)
        s.paths.push_back(makePath(points));
    s.pathCount = static_cast<int>(s.paths.size());
    return s;
}

// A text sprite standing on the first point of the first path; text sprites move in pixels.
inline Sprite makeTextSprite(ScriptSprite& script)
{
    Sprite s;
    s.setScriptSprite(&script);
    s.setIsText(true);
    s.setText("hello");
    if (!script.paths.empty() && !script.paths[0].points.empty())
        s.setPosition(script.paths[0].points[0].x, script.paths[0].points[0].y, 0);
    return s;
}

inline const Camera& camera()
{
    static const Camera cam = showCamera();
    return cam;
}

// Converts every point from pixels to world units, as loading a show does for image sprites.
inline void toWorld(ScriptSprite& script)
{
    Sprite scratch;
    scratch.setCamera(&camera());
    for (ScriptPath& path : script.paths)
        for (ScriptPoint& p : path.points) {
            const auto w = scratch.screenToWorld(p.x, p.y, 0);
            p.x = w->x;
            p.y = w->y;
            p.z = w->z;
        }
}

// An image sprite on the converted first point, with the camera and no pending size.
inline Sprite makeImageSprite(ScriptSprite& script)
{
    Sprite s;
    s.setScriptSprite(&script);
    s.setCamera(&camera());
    s.setImageName("ball.png");
    if (!script.paths.empty() && !script.paths[0].points.empty()) {
        const ScriptPoint& p = script.paths[0].points[0];
        s.setPosition(p.x, p.y, p.z);
    }
    return s;
}

// What the renderer asks of one sprite in one frame, minus the drawing.
struct FrameResult {
    Rgb ambientDelta;
    d3dx::Matrix world;
};

inline FrameResult runFrame(Sprite& s)
{
    FrameResult r;
    r.ambientDelta = s.takeAmbientDelta();
    r.world = s.computeWorldMatrix(true);
    s.sampleTrail();
    return r;
}

inline void runFrames(Sprite& s, int n)
{
    for (int i = 0; i < n; ++i)
        runFrame(s);
}

} // namespace fixtures
