// The canvas against its time goals, measured by hand (not a ctest case):
//   QT_QPA_PLATFORM=offscreen build/tests/editor_canvas_benchmark
// A document of 5,000 points built in memory: one full redraw with updateObjects plus one
// offscreen paint of the 1024 x 768 canvas (goal: under 50 ms), and one step of a point drag
// (goal: under 2 ms).

#include "editor/canvas/scene_painter.h"
#include "editor/editing/point_editing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// These three counts multiply to the document size printed at the end: 50 sprites x 2 paths x 50
// points.
constexpr int kSprites = 50;
constexpr int kPathsPerSprite = 2;
constexpr int kPointsPerPath = 50;  // 50 x 2 x 50 = 5,000 points

// An editing host that answers every callback without any window: messages are dropped, yes/no
// questions get no, and font tests pass, so PointEditing runs headless.
class QuietHost : public editing::EditingHost {
public:
    void message(const std::string&) override {}
    bool askYesNo(const std::string&) override { return false; }
    void popupMenu(editing::CanvasMenu) override {}
    void updateSpriteList(bool) override {}
    void updatePathStuff(bool) override {}
    bool testFont(const std::string&) override { return true; }
    void showEscWarning() override {}
    void showCanvasLayout() override {}
    void showPropertiesLayout() override {}
    bool tabsVisible() const override { return false; }
    // This reports true, while the setter below ignores its argument.
    bool updateTimerEnabled() const override { return true; }
    void setUpdateTimerEnabled(bool) override {}
};

// Builds the whole document in memory; the modular arithmetic spreads points over x 0-999 and y
// 0-739, inside the 1024 x 768 canvas. For example, i=1, j=0, k=2 gives x = (97 + 38) % 1000 = 135
// and y = (53 + 26) % 740 = 79.
editor::SpriteList document() {
    editor::SpriteList sprites = editor::SpriteList::created();
    for (int i = 0; i < kSprites; ++i) {
        editor::SpriteRecord sprite;
        sprite.name = "Sprite " + std::to_string(i + 1);
        sprite.image = "ball.png";
        sprite.paths = forms::DocList<editor::PathRecord>::created();
        for (int j = 0; j < kPathsPerSprite; ++j) {
            editor::PathRecord path;
            path.name = "Path " + std::to_string(j + 1);
            path.points = forms::DocList<editor::PointRecord>::created();
            for (int k = 0; k < kPointsPerPath; ++k) {
                editor::PointRecord point;
                // Every value stays below 1000, so it fits the int16_t coordinate.
                point.x = static_cast<std::int16_t>((i * 97 + j * 31 + k * 19) % 1000);
                point.y = static_cast<std::int16_t>((i * 53 + j * 71 + k * 13) % 740);
                path.points.append(point);
            }
            sprite.paths.append(path);
        }
        sprites.append(sprite);
    }
    return sprites;
}

// Times one call of f in milliseconds; steady_clock does not jump when the wall clock is set.
double ms(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes the vector by value, so sorting leaves the caller's samples in order; for an even count it
// returns the upper middle element, e.g. index 10 of 20.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is set only when the variable is empty, so a platform given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Maps the font name the labels ask for onto fonts that are commonly installed, so label
    // metrics are measured with a real font.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});

    editor::SpriteList sprites = document();
    editor::UndoStack undo;
    QuietHost host;
    canvas::QtLabelMetrics metrics;
    editing::PointEditing e(sprites, undo, host, metrics);
    // Selects sprite 1, path 1, point 25, the same point that the drag loop below moves.
    e.state.currentSprite = 1;
    e.state.currentPath = 1;
    e.state.currentPoint = 25;

    QImage canvasImage(1024, 768, QImage::Format_RGB32);
    const QPalette palette;
    auto paint = [&] {
        // Clearing before each paint makes every timed paint start from the same blank image.
        canvasImage.fill(Qt::white);
        QPainter painter(&canvasImage);
        canvas::paintScene(painter, e.scene, palette);
    };
    auto fullRedrawAndPaint = [&] {
        e.plotPoints({.updateObjects = true});
        paint();
    };

    // The first redraw loads 5,000 boxes and segments and meets the fonts for the first time.
    const double firstRedraw = ms([&] { e.plotPoints({.updateObjects = true}); });
    // The first redraw and paint are timed once and kept out of the medians, because they carry
    // one-time loading costs.
    const double firstPaint = ms(paint);
    const double first = firstRedraw + firstPaint;
    std::vector<double> full, redrawOnly, paintOnly;
    // Each round times the combined step, then the redraw alone, then the paint alone, giving
    // three medians of 20 samples.
    for (int r = 0; r < 20; ++r) {
        full.push_back(ms(fullRedrawAndPaint));
        redrawOnly.push_back(ms([&] { e.plotPoints({.updateObjects = true}); }));
        paintOnly.push_back(ms(paint));
    }

    // Leaving and entering the mode again: every object is loaded anew, the fonts are known.
    std::vector<double> reentered;
    for (int r = 0; r < 10; ++r) {
        // Empties the point, line and label object arrays from index 1, so the next full redraw
        // has to create them again.
        e.scene.aPoint.unloadFrom(1);
        e.scene.aLine.unloadFrom(1);
        e.scene.aLabel.unloadFrom(1);
        reentered.push_back(ms(fullRedrawAndPaint));
    }

    editor::PointRecord& dragged = sprites.at(1).paths.at(1).points.at(25);
    std::vector<double> drag, dragAndPaint;
    // x cycles through 100-599 and y through 100-399, so each step moves the point; only the
    // redraw is timed, without painting.
    for (int step = 0; step < 1000; ++step) {
        dragged.x = static_cast<std::int16_t>(100 + step % 500);
        dragged.y = static_cast<std::int16_t>(100 + step % 300);
        drag.push_back(ms([&] { e.plotPointsSkippingVisibility({.nolineRedraw = true}); }));
    }
    // These 50 steps add a full canvas paint to each drag redraw; the result is printed but does
    // not count toward the goals.
    for (int step = 0; step < 50; ++step) {
        dragged.x = static_cast<std::int16_t>(200 + step);
        dragAndPaint.push_back(ms([&] {
            e.plotPointsSkippingVisibility({.nolineRedraw = true});
            paint();
        }));
    }

    const int points = kSprites * kPathsPerSprite * kPointsPerPath;
    std::printf("document: %d sprites, %d points\n", kSprites, points);
    std::printf("first full redraw + paint of the process (objects loaded, fonts met for the first time):\n"
                "                                                 %8.2f ms (redraw %.2f, paint %.2f)\n", first,
                firstRedraw, firstPaint);
    std::printf("entering again (objects loaded anew), median of 10: %5.2f ms  (goal < 50 ms)\n", median(reentered));
    std::printf("full redraw + paint, median of 20:               %8.2f ms  (goal < 50 ms)\n", median(full));
    std::printf("  of it the redraw alone:                        %8.2f ms\n", median(redrawOnly));
    std::printf("  of it the paint alone:                         %8.2f ms\n", median(paintOnly));
    std::printf("drag step, median of 1000:                       %8.3f ms  (goal < 2 ms)\n", median(drag));
    std::printf("drag step + paint of the whole canvas:           %8.2f ms\n", median(dragAndPaint));
    // Only the re-entry, full-redraw and drag medians decide; the exit code is 1 when any goal is
    // missed, so a script can test for it.
    const bool met = median(reentered) < 50 && median(full) < 50 && median(drag) < 2;
    std::printf("%s\n", met ? "goals met" : "GOALS MISSED");
    return met ? 0 : 1;
}
