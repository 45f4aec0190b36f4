#include "editor/canvas/plot_points.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"
#include "editor/shell/effect_list.h"
#include "editor/shell/text_split.h"
#include "editor/shell/text_style.h"

#include <cmath>
#include <limits>

namespace canvas {

namespace {

using editor::PathRecord;
using editor::PointRecord;
using editor::SpriteRecord;

// Element numbers are 16-bit: points beyond this one are not placed.
constexpr int kMaxElement = std::numeric_limits<std::int16_t>::max();

// The plain label font: "MS Sans Serif" 12, black, none of the four styles.
const LabelFont kPlainFont{};

class Redraw {
public:
    Redraw(editor::SpriteList& sprites, CanvasScene& scene, const RedrawInput& input)
        : sprites_(sprites), scene_(scene), in_(input) {}

    PlotResult run(PlotFlags flags, const std::function<void(const std::string&)>& showMessage) {
        if (flags.updateObjects) updateObjects();
        labelFonts();
        if (flags.clearInvisible) hideBoxesAndLines();
        if (!visibilityPass(showMessage)) {
            result_.endedByMessage = true;
            return result_;
        }
        if (!flags.redrawPath && !flags.nolineRedraw) fullPlacement();
        else if (flags.redrawPath) currentPathRedraw();
        else if (flags.redrawPoint) pointRedraw();
        else if (flags.nolineRedraw) dragRedraw();
        closing();
        return result_;
    }

    const PlotResult& result() const { return result_; }

private:
    void skipped(int n = 1) { result_.skippedSteps += n; }

    // A step that may fail: skipped when it does.
    template <class Step>
    void step(Step&& s) {
        if (!forms::resumeNext(std::forward<Step>(s))) skipped();
    }

    CanvasLabel* label(int i) { return scene_.aLabel.isLoaded(i) ? &scene_.aLabel(i) : nullptr; }

    // Point 1 of path 1 of a sprite, or nullptr for a sprite without one.
    static PointRecord* firstPoint(SpriteRecord& sprite) {
        if (sprite.paths.count() < 1 || sprite.paths.at(1).points.count() < 1) return nullptr;
        return &sprite.paths.at(1).points.at(1);
    }

    // The current path, or nullptr when the selection names none.
    PathRecord* currentPath() {
        if (in_.currentSprite < 1 || in_.currentSprite > sprites_.count()) return nullptr;
        SpriteRecord& sprite = sprites_.at(in_.currentSprite);
        if (in_.currentPath < 1 || in_.currentPath > sprite.paths.count()) return nullptr;
        return &sprite.paths.at(in_.currentPath);
    }

    float halfWidth() const { return scene_.aPoint(0).width() / 2.0f; }
    float halfHeight() const { return scene_.aPoint(0).height() / 2.0f; }

    template <class F>
    void forEachPoint(F&& f) {
        for (int i = 1; i <= sprites_.count(); ++i) {
            SpriteRecord& sprite = sprites_.at(i);
            for (int j = 1; j <= sprite.paths.count(); ++j) {
                PathRecord& path = sprite.paths.at(j);
                for (int k = 1; k <= path.points.count(); ++k) f(i, j, path.points.at(k));
            }
        }
    }

    void showBox(const PointRecord& point) {
        if (CanvasShape* box = scene_.aPoint.resolve(point.canvasBox)) box->setVisible(true);
        else skipped();
    }
    void showLine(const PointRecord& point) {
        if (CanvasLine* line = scene_.aLine.resolve(point.canvasLine)) line->setVisible(true);
        else skipped();
    }

    void hideBoxesAndLines() {
        scene_.aPoint.forEachLoaded(1, [](int, CanvasShape& box) { box.setVisible(false); });
        scene_.aLine.forEachLoaded(0, [](int, CanvasLine& line) { line.setVisible(false); });
    }

    // Loads what the document needs beyond what the arrays hold; elements are never unloaded
    // here, so later redraws reuse them.
    void updateObjects() {
        int count = 0;
        forEachPoint([&](int, int, const PointRecord&) {
            if (count < kMaxElement) ++count;
            else skipped();
        });
        const int highest = scene_.aPoint.ubound();
        if (count > highest) {
            for (int n = highest + 1; n <= count; ++n) scene_.aPoint.load(n).setFillColor(kBlack);
            const int lineBase = scene_.aLine.ubound();
            for (int m = 1; m <= count - highest; ++m) scene_.aLine.load(lineBase + m);
        }
        hideBoxesAndLines();
        for (int i = 1; i <= sprites_.count(); ++i) {
            if (!scene_.aLabel.isLoaded(i)) scene_.aLabel.load(i);
            scene_.aLabel(i).setVisible(true);
        }
    }

    // Text sprites' labels in their own font and style while "Show Text" is checked; every
    // other label in the plain font.
    void labelFonts() {
        for (int i = 1; i <= sprites_.count(); ++i) {
            CanvasLabel* l = label(i);
            if (!l) {
                skipped();
                continue;
            }
            SpriteRecord& sprite = sprites_.at(i);
            if (sprite.image == editor::kTextSpriteImage && in_.showText) {
                step([&] { l->setFontName(sprite.description); });
                if (!firstPoint(sprite)) skipped();
                const std::string style = editor::textStyleOf(sprite);
                applyTextStyle(*l, style, &result_.skippedSteps);
            } else {
                step([&] { l->setFontName(kPlainFont.name); });
                l->setFontSize(kPlainFont.size);
                l->setForeColor(kBlack);
                l->setFontBold(false);
                l->setFontStrikethrough(false);
                l->setFontItalic(false);
                l->setFontUnderline(false);
            }
        }
    }

    // False when the call ends with the message for hidden paths without a selected sprite.
    bool visibilityPass(const std::function<void(const std::string&)>& showMessage) {
        if (in_.pathsHidden && in_.currentSprite != 0 && !in_.skipVisibilityPass) {
            scene_.aLine.forEachLoaded(1, [](int, CanvasLine& line) { line.setVisible(false); });
            scene_.aLabel.forEachLoaded(1, [&](int i, CanvasLabel& l) {
                if (i != in_.currentSprite) l.setVisible(false);
            });
            scene_.aPoint.forEachLoaded(1, [](int, CanvasShape& box) { box.setVisible(false); });
            if (in_.currentSprite < 1) {
                if (showMessage) showMessage(kNoSpriteToHidePathsMessage);
                return false;
            }
            if (in_.currentSprite > sprites_.count()) {
                skipped();
                return true;
            }
            for (PathRecord& path : sprites_.at(in_.currentSprite).paths)
                for (PointRecord& point : path.points) {
                    showLine(point);
                    showBox(point);
                }
        } else if (!in_.skipVisibilityPass) {
            forEachPoint([&](int, int, PointRecord& point) {
                showBox(point);
                showLine(point);
            });
            // Only the document's sprites have labels to show: elements beyond them are left
            // from a larger document (another file, an undo) and name no sprite.
            const int sprites = sprites_.count();
            scene_.aLabel.forEachLoaded(1, [sprites](int i, CanvasLabel& l) {
                if (i <= sprites) l.setVisible(true);
            });
        }
        return true;
    }

    void fullPlacement() {
        const float boxHeight = scene_.aPoint(0).height();
        int p = 1;
        for (int i = 1; i <= sprites_.count(); ++i) {
            SpriteRecord& sprite = sprites_.at(i);
            if (CanvasLabel* l = label(i)) {
                l->setCaption(sprite.name);
                if (const PointRecord* first = firstPoint(sprite)) {
                    l->setLeft(first->x);
                    l->setTop(static_cast<float>(first->y) + boxHeight);
                } else {
                    skipped(2);
                }
                if (!in_.pathsHidden) l->setVisible(true);
            } else {
                skipped();
            }
            for (int j = 1; j <= sprite.paths.count(); ++j) {
                PathRecord& path = sprite.paths.at(j);
                const int n = path.points.count();
                for (int k = 1; k <= n; ++k) {
                    if (p > kMaxElement) {
                        skipped();
                        continue;
                    }
                    placePoint(path, k, p, i == in_.currentSprite, j == in_.currentPath);
                    ++p;
                }
            }
        }
        hideSpares(p);
    }

    // Elements beyond the document show nothing: points removed since the last placement (by
    // Undo, say) still named them when the visibility pass ran, and would stand on as ghosts.
    void hideSpares(int firstSpare) {
        scene_.aPoint.forEachLoaded(firstSpare, [](int, CanvasShape& box) { box.setVisible(false); });
        scene_.aLine.forEachLoaded(firstSpare, [](int, CanvasLine& line) { line.setVisible(false); });
        scene_.aLabel.forEachLoaded(sprites_.count() + 1, [](int, CanvasLabel& l) { l.setVisible(false); });
    }

    void placePoint(PathRecord& path, int k, int p, bool currentSprite, bool currentPath) {
        PointRecord& point = path.points.at(k);
        CanvasShape* box = scene_.aPoint.isLoaded(p) ? &scene_.aPoint(p) : nullptr;
        if (box) {
            box->setLeft(point.x);
            box->setTop(point.y);
            if (!in_.pathsHidden) box->setVisible(true);
            point.canvasBox = scene_.aPoint.handle(p);
        } else {
            skipped();
        }
        if (!scene_.aLine.isLoaded(p)) {
            skipped();
            return;
        }
        CanvasLine& line = scene_.aLine(p);
        if (currentSprite) {
            line.setBorderStyle(BorderStyle::Solid);
            line.setBorderColor(kRed);
            // Elements change hands when points come and go: a width left from another
            // segment must not stay.
            line.setBorderWidth(currentPath ? 3 : 1);
        } else {
            line.setBorderStyle(BorderStyle::Dash);
            line.setBorderColor(kBlack);
            line.setBorderWidth(1);
        }
        const PointRecord& target = k < path.points.count() ? path.points.at(k + 1) : path.points.at(1);
        if (box) {
            // Both ends from this box's size: every box has the template's.
            const float halfW = box->width() / 2.0f;
            const float halfH = box->height() / 2.0f;
            line.setX1(static_cast<float>(point.x) + halfW);
            line.setY1(static_cast<float>(point.y) + halfH);
            line.setX2(static_cast<float>(target.x) + halfW);
            line.setY2(static_cast<float>(target.y) + halfH);
        } else {
            skipped(4);
        }
        if (!in_.pathsHidden) line.setVisible(true);
        point.canvasLine = scene_.aLine.handle(p);
    }

    // The current path alone, after the whole path was moved: boxes to their points, segments
    // re-aimed and shown; styles, labels and everything else stay.
    void currentPathRedraw() {
        PathRecord* path = currentPath();
        if (!path) {
            skipped();
            return;
        }
        const int n = path->points.count();
        for (int k = 1; k <= n; ++k) {
            const PointRecord& point = path->points.at(k);
            if (CanvasShape* box = scene_.aPoint.resolve(point.canvasBox)) {
                box->setLeft(point.x);
                box->setTop(point.y);
            } else {
                skipped();
            }
            CanvasLine* line = scene_.aLine.resolve(point.canvasLine);
            if (!line) {
                skipped();
                continue;
            }
            const PointRecord& target = k < n ? path->points.at(k + 1) : path->points.at(1);
            line->setX1(static_cast<float>(point.x) + halfWidth());
            line->setY1(static_cast<float>(point.y) + halfHeight());
            line->setVisible(true);
            line->setX2(static_cast<float>(target.x) + halfWidth());
            line->setY2(static_cast<float>(target.y) + halfHeight());
        }
    }

    // The current point of the current path, or nullptr when the selection names none.
    PointRecord* currentPoint(int& n) {
        PathRecord* path = currentPath();
        if (!path) return nullptr;
        n = path->points.count();
        if (in_.currentPoint < 1 || in_.currentPoint > n) return nullptr;
        return &path->points.at(in_.currentPoint);
    }

    // One step of a point drag: the box follows the point, the two segments that meet there
    // are hidden until the drag ends.
    void dragRedraw() {
        int n = 0;
        PointRecord* point = currentPoint(n);
        if (!point) {
            skipped();
            return;
        }
        if (CanvasLine* line = scene_.aLine.resolve(point->canvasLine)) line->setVisible(false);
        else skipped();
        if (CanvasShape* box = scene_.aPoint.resolve(point->canvasBox)) {
            box->setLeft(point->x);
            box->setTop(point->y);
        } else {
            skipped();
        }
        const int k = in_.currentPoint;
        const PointRecord& before = currentPath()->points.at(k == 1 ? n : k - 1);
        if (CanvasLine* line = scene_.aLine.resolve(before.canvasLine)) line->setVisible(false);
        else skipped();
    }

    // Re-aims the current point's segment from its corner to a neighbour's corner.
    void pointRedraw() {
        int n = 0;
        PointRecord* point = currentPoint(n);
        CanvasLine* line = point ? scene_.aLine.resolve(point->canvasLine) : nullptr;
        if (!line) {
            skipped();
            return;
        }
        const int k = in_.currentPoint;
        const int t = k == 1 ? n : (k == n ? 1 : k - 1);
        const PointRecord& target = currentPath()->points.at(t);
        line->setX1(point->x);
        line->setY1(point->y);
        line->setX2(target.x);
        line->setY2(target.y);
    }

    void closing() {
        scene_.aLine(0).setVisible(false);
        scene_.aLabel(0).setVisible(false);
        scene_.aPoint(0).setVisible(false);
    }

    editor::SpriteList& sprites_;
    CanvasScene& scene_;
    const RedrawInput& in_;
    PlotResult result_;
};

}  // namespace

void applyTextStyle(CanvasLabel& label, const std::string& styleText, int* skippedSteps) {
    auto step = [&](auto&& s) {
        if (!forms::resumeNext(s) && skippedSteps) ++*skippedSteps;
    };
    // Parts 1 to 8: "S", size, colour, bold, strikethrough, italic, underline; made empty for
    // every label, so that no sprite shows another's style.
    forms::DocList<std::string> parts;
    parts.redim(8);
    step([&] { editor::parseArbitrary(styleText, parts, ":"); });
    if (parts.at(2).empty()) parts.at(2) = "12";
    for (int k = 4; k <= 7; ++k)
        if (parts.at(k).empty()) parts.at(k) = "False";

    label.setFontSize(forms::numericValue(parts.at(2)));
    step([&] {
        const double color = forms::numericValue(parts.at(3));
        if (!(std::fabs(color) < 2147483648.0)) forms::raise(forms::ErrorKind::Overflow, "Overflow");
        label.setForeColor(static_cast<ColorNumber>(std::nearbyint(color)));
    });
    step([&] { label.setFontBold(forms::strictBool(parts.at(4))); });
    step([&] { label.setFontStrikethrough(forms::strictBool(parts.at(5))); });
    step([&] { label.setFontItalic(forms::strictBool(parts.at(6))); });
    step([&] { label.setFontUnderline(forms::strictBool(parts.at(7))); });
}

PlotResult plotPoints(editor::SpriteList& sprites, CanvasScene& scene, const RedrawInput& input, PlotFlags flags,
                      const std::function<void(const std::string&)>& showMessage) {
    Redraw redraw(sprites, scene, input);
    PlotResult result;
    // Nothing may escape: a failure no step foresaw still leaves the canvas to the next redraw.
    if (!forms::resumeNext([&] { result = redraw.run(flags, showMessage); })) {
        result = redraw.result();
        ++result.skippedSteps;
    }
    return result;
}

}  // namespace canvas
