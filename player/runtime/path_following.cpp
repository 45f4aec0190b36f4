// Travelling the current path point by point, at the script sprite's speed.

#include "player/runtime/sprite.h"

#include "player/runtime/number_text.h"
#include "script/effects.h"

#include <cmath>
#include <cstdlib>

// Reads the indices without changing them, unlike targetPoint, so a const caller such as
// moveTowardPoint gets null when an index lies outside its list.
const ScriptPoint* Sprite::currentPoint() const
{
    if (!scriptSprite || pathIndex < 0 || static_cast<std::size_t>(pathIndex) >= scriptSprite->paths.size())
        return nullptr;
    const auto& points = scriptSprite->paths[static_cast<std::size_t>(pathIndex)].points;
    if (pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= points.size())
        return nullptr;
    return &points[static_cast<std::size_t>(pointIndex)];
}

// Writes back any index it wraps, so later calls to currentPoint and nextPointIndex see the
// corrected path and point.
ScriptPoint* Sprite::targetPoint()
{
    if (!scriptSprite || scriptSprite->paths.empty())
        return nullptr;
    if (pathIndex < 0 || static_cast<std::size_t>(pathIndex) >= scriptSprite->paths.size())
        pathIndex = 0;
    auto& points = scriptSprite->paths[static_cast<std::size_t>(pathIndex)].points;
    if (points.empty())
        return nullptr;
    // An index past the end (a random path shorter than the last one) starts the path again.
    if (pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= points.size())
        pointIndex = 0;
    return &points[static_cast<std::size_t>(pointIndex)];
}

// Text sprites move 0.95 pixels per unit of speed and image sprites speed / 500 world units: speed
// 5 gives 4.75 pixels or 0.01 units per frame.
float Sprite::stepSize() const
{
    if (!scriptSprite)
        return 0.0f;
    return isText ? static_cast<float>(scriptSprite->speed * 0.95) : static_cast<float>(scriptSprite->speed / 500.0);
}

// Worked delay: a Delay of 64 ms sets waitFrames to 2; the next call drops it to 1 and returns,
// and the call after that drops it to 0 and moves on.
void Sprite::step()
{
    if (alpha < 0.0f)
        alpha = 0.0f;
    waitFrames = saturatingDecrement(waitFrames);
    if (waitFrames > 0)
        return;

    // A sprite without paths or points stands still.
    ScriptPoint* target = targetPoint();
    if (!target)
        return;

    const double dx = static_cast<double>(position.x) - target->x;
    const double dy = static_cast<double>(position.y) - target->y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Arrival is tested with exact equality; this works because moveTowardPoint copies the
    // target's coordinates once they are within a step.
    if (distance <= 0.0 && !stationary) {
        applyPointEffects(*target);
        // The effects may have chosen another path or point: set off toward that one.
        target = targetPoint();
        if (!target)
            return;
        // The random bounds are written into the script's own point, so the new coordinates stay
        // there until the next arrival rolls them again.
        randomizePoint(*target);
    }

    if (!stationary) {
        const glm::vec2 next = moveTowardPoint();
        position.x = next.x;
        position.y = next.y;
    } else {
        applyPointEffects(*target);
    }
}

// Takes one step of size s along the axis with the larger gap and a proportional step along the
// other axis. For example, with s = 0.01 going from (0, 0) to (0.1, 0.02), the slope is 0.2 and
// the result is (0.01, 0.002). It relies on step() having already wrapped the indices.
glm::vec2 Sprite::moveTowardPoint() const
{
    const float px = position.x;
    const float py = position.y;
    const ScriptPoint* target = currentPoint();
    if (!target)
        return {px, py};
    const float s = stepSize();
    const float tx = target->x;
    const float ty = target->y;
    const float dx = tx - px;
    const float dy = ty - py;
    if (dx == 0.0f && dy == 0.0f)
        return {px, py};

    float x = 0.0f;
    float y = 0.0f;
    // When |dx| equals |dy| the y branch is taken.
    if (std::fabs(dy) < std::fabs(dx)) {
        const float sign = dx < 0.0f ? -1.0f : 1.0f;
        const float slope = (dy / dx) * sign;
        const float nx = px + sign * s;
        const float ny = py + slope * s;
        x = std::fabs(tx - nx) < s ? tx : nx;
        y = std::fabs(ty - py) < s ? ty : ny;   // the distance before the move
    } else {
        const float sign = dy < 0.0f ? -1.0f : 1.0f;
        const float slope = (dx / dy) * sign;
        const float ny = py + sign * s;
        const float nx = px + slope * s;
        y = std::fabs(ty - ny) < s ? ty : ny;
        x = std::fabs(tx - px) < s ? tx : nx;   // the distance before the move
    }
    return {x, y};
}

// Returns -1 when there is at most one path, so the sprite stays on it; otherwise the index wraps
// from the last path to 0, so with 3 paths index 2 gives 0.
int Sprite::nextPathIndex() const
{
    if (!scriptSprite || scriptSprite->paths.size() <= 1)
        return -1;
    const int last = static_cast<int>(scriptSprite->paths.size()) - 1;
    if (pathIndex >= last || pathIndex < 0)
        return 0;
    return pathIndex + 1;
}

// Passing the last point also switches pathIndex to the next path and returns point 0, so a lone
// path loops; with 3 points, index 2 gives 0 and index 1 gives 2.
int Sprite::nextPointIndex()
{
    if (!scriptSprite || scriptSprite->paths.empty())
        return 0;
    if (pathIndex < 0 || static_cast<std::size_t>(pathIndex) >= scriptSprite->paths.size())
        pathIndex = 0;
    const int last = static_cast<int>(scriptSprite->paths[static_cast<std::size_t>(pathIndex)].points.size()) - 1;
    if (pointIndex == last) {
        const int nextPath = nextPathIndex();
        if (nextPath >= 0)
            pathIndex = nextPath;
        return 0;
    }
    // Past the end of a shorter path: start it again.
    if (pointIndex > last || pointIndex < 0)
        return 0;
    return pointIndex + 1;
}

// Rolls a fresh coordinate in 0..bound-1 for each axis that has a random bound, and leaves the
// other axis unchanged.
void Sprite::randomizePoint(ScriptPoint& point)
{
    int vx = effectValue(effect::RandomXCoordinate, point.effects);
    int vy = effectValue(effect::RandomYCoordinate, point.effects);
    // A bound of 0 leaves the coordinate as it is, like an absent one.
    const bool setX = vx > kNoEffectValue && vx != 0;
    const bool setY = vy > kNoEffectValue && vy != 0;
    vx = setX ? std::rand() % vx : 0;
    vy = setY ? std::rand() % vy : 0;
    if (!setX && !setY)
        return;

    // Text sprite points are in pixels, so the random pixel is stored as it is; image sprite
    // points are in world units, so the pixel goes through screenToWorld at depth 0.
    if (isText) {
        if (setX)
            point.x = static_cast<float>(vx);
        if (setY)
            point.y = static_cast<float>(vy);
        return;
    }
    const auto world = screenToWorld(static_cast<float>(vx), static_cast<float>(vy), 0.0f);
    // Without a camera the point keeps both of its coordinates.
    if (!world)
        return;
    if (setX)
        point.x = world->x;
    if (setY)
        point.y = world->y;
}
