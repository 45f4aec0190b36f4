// The point-editing mode without a window: entering and leaving, the deferred full redraw and
// the selection marker, with a host that records what the window was asked to do.

#include "canvas_fixture.h"

#include "editor/editing/point_editing.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace canvas_test;

class RecordingHost : public editing::EditingHost {
public:
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::set<std::string> refusedFonts;
    bool timer = false;
    bool tabs = true;
    std::function<void()> insideMessage;  // runs while the box is open (events pumped)
    bool failViews = false;

    void message(const std::string& text) override {
        messages.push_back(text);
        if (insideMessage) insideMessage();
    }
    bool askYesNo(const std::string& text) override {
        calls.push_back("ask " + text);
        return true;
    }
    void popupMenu(editing::CanvasMenu) override { calls.push_back("popup"); }
    void updateSpriteList(bool updateList) override {
        calls.push_back(std::string("updateSpriteList ") + (updateList ? "True" : "False"));
        if (failViews) throw std::runtime_error("no such sprite");
    }
    void updatePathStuff(bool updateList) override {
        calls.push_back(std::string("updatePathStuff ") + (updateList ? "True" : "False"));
        if (failViews) throw std::runtime_error("no such sprite");
    }
    bool testFont(const std::string& fontName) override {
        calls.push_back("font " + fontName);
        return refusedFonts.count(fontName) == 0;
    }
    void showEscWarning() override { calls.push_back("escWarning"); }
    void showCanvasLayout() override {
        calls.push_back("canvas layout");
        tabs = false;
    }
    void showPropertiesLayout() override {
        calls.push_back("properties layout");
        tabs = true;
    }
    bool tabsVisible() const override { return tabs; }
    bool updateTimerEnabled() const override { return timer; }
    void setUpdateTimerEnabled(bool enabled) override {
        calls.push_back(enabled ? "timer on" : "timer off");
        timer = enabled;
    }
};

struct Session {
    FakeLabelMetrics metrics;
    editor::SpriteList sprites = threeSprites();
    editor::UndoStack undo;
    RecordingHost host;
    editing::PointEditing e{sprites, undo, host, metrics};

    Session() { e.scene.loadImageLines(); }
    int redrawsSoFar() const { return e.scene.aPoint.ubound(); }
};

TEST(PointEditingMode, EnteringShowsTheHintHidesTheTabsSwitchesTheTimerOnAndRequestsOneRedraw) {
    Session s;
    s.e.state.currentSprite = 2;
    s.e.state.currentPath = 1;
    s.e.state.currentPoint = 3;
    s.e.state.pathsHidden = true;
    s.e.state.keepSelectionOnce = true;
    s.e.view.outline = canvas::OutlineChoice::FirstPoint;
    editing::enterPointEditingMode(s.e);
    // No text sprite: no font is tested.
    EXPECT_EQ(s.host.calls, (std::vector<std::string>{"escWarning", "canvas layout", "timer on"}));
    EXPECT_TRUE(s.e.modeOn());
    EXPECT_TRUE(s.e.state.redrawPending);
    // Nothing of the selection, the flags or the view options changes.
    EXPECT_EQ(s.e.state.currentSprite, 2);
    EXPECT_EQ(s.e.state.currentPoint, 3);
    EXPECT_TRUE(s.e.state.pathsHidden);
    EXPECT_TRUE(s.e.state.keepSelectionOnce);
    EXPECT_EQ(s.e.view.outline, canvas::OutlineChoice::FirstPoint);
    // Nothing is drawn before the first tick.
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 0);
    editing::updateTimerTick(s.e);
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 6);
    EXPECT_FALSE(s.e.state.redrawPending);
}

TEST(PointEditingMode, TheFontCheckReplacesEachRefusedFontAndStartsAgain) {
    Session s;
    editor::SpriteRecord capitals = textSprite("Caps", "Bad One", "");
    capitals.image = "TEXT";  // not a text sprite: not tested
    s.sprites = document({textSprite("A", "Arial", ""), textSprite("B", "Bad One", ""), capitals,
                          textSprite("C", "Bad Two", "")});
    s.host.refusedFonts = {"Bad One", "Bad Two"};
    editing::enterPointEditingMode(s.e);
    EXPECT_EQ(s.host.calls,
              (std::vector<std::string>{"escWarning", "font Arial", "font Bad One",                       // run 1
                                        "escWarning", "font Arial", "font Times New Roman", "font Bad Two",  // run 2
                                        "escWarning", "font Arial", "font Times New Roman",
                                        "font Times New Roman",  // run 3
                                        "canvas layout", "timer on"}));
    EXPECT_EQ(s.sprites.at(2).description, "Times New Roman");
    EXPECT_EQ(s.sprites.at(3).description, "Bad One");
    EXPECT_EQ(s.sprites.at(4).description, "Times New Roman");
}

TEST(PointEditingMode, TheFontCheckEndsEvenWhenTheFallbackFontIsRefused) {
    Session s;
    s.sprites = document({textSprite("A", "Bad", ""), textSprite("B", "Worse", "")});
    s.host.refusedFonts = {"Bad", "Worse", "Times New Roman"};
    editing::enterPointEditingMode(s.e);
    EXPECT_TRUE(s.e.modeOn());
    EXPECT_EQ(s.sprites.at(1).description, "Times New Roman");
    EXPECT_EQ(s.sprites.at(2).description, "Times New Roman");
    int runs = 0;
    for (const std::string& call : s.host.calls) runs += call == "escWarning" ? 1 : 0;
    EXPECT_EQ(runs, 3);
}

TEST(PointEditingMode, LeavingRefreshesTheViewsShowsTheTabsAndUnloadsTheCanvas) {
    Session s;
    editing::enterPointEditingMode(s.e);
    editing::updateTimerTick(s.e);
    s.e.state.currentSprite = 2;
    s.e.state.currentPath = 1;
    s.e.state.currentPoint = 2;
    s.e.state.pathsHidden = true;
    s.e.drawImageLines(true, false);
    const forms::ObjectHandle box = s.sprites.at(2).paths.at(1).points.at(1).canvasBox;
    s.host.calls.clear();

    editing::leavePointEditingMode(s.e);
    EXPECT_EQ(s.host.calls, (std::vector<std::string>{"updatePathStuff False", "updateSpriteList True",
                                                      "properties layout", "timer off"}));
    EXPECT_FALSE(s.e.modeOn());
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 0);
    EXPECT_EQ(s.e.scene.aLine.ubound(), 0);
    EXPECT_EQ(s.e.scene.aLabel.ubound(), 0);
    // The points' handles read as "not loaded" until the next full redraw.
    EXPECT_EQ(s.e.scene.aPoint.resolve(box), nullptr);
    // The outline, the current point and the flags stay.
    EXPECT_TRUE(s.e.scene.imageLine(1).visible());
    EXPECT_EQ(s.e.state.currentPoint, 2);
    EXPECT_TRUE(s.e.state.pathsHidden);

    // Views that fail to refresh do not keep the window in the mode.
    editing::enterPointEditingMode(s.e);
    s.host.failViews = true;
    EXPECT_NO_THROW(editing::leavePointEditingMode(s.e));
    EXPECT_FALSE(s.e.modeOn());
    EXPECT_TRUE(s.host.tabs);
}

TEST(PointEditingMode, RequestsMadeWhileTheModeIsOffWaitAndManyRequestsMakeOneRedraw) {
    Session s;
    s.e.requestFullRedraw();
    editing::updateTimerTick(s.e);
    EXPECT_TRUE(s.e.state.redrawPending);
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 0);

    s.host.timer = true;
    s.e.requestFullRedraw();
    s.e.requestFullRedraw();
    editing::updateTimerTick(s.e);
    EXPECT_FALSE(s.e.state.redrawPending);
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 6);
    // Nothing to do on later ticks.
    s.sprites.at(1).paths.at(1).points.at(1).x = 99;
    editing::updateTimerTick(s.e);
    EXPECT_FLOAT_EQ(s.e.scene.aPoint(1).left(), 10);
}

TEST(PointEditingMode, TheHiddenPathsMessageAppearsOnceWhenTheBoxPumpsTimerTicks) {
    Session s;
    s.host.timer = true;
    s.e.state.pathsHidden = true;
    s.e.state.currentSprite = -1;
    // The message box runs its own event loop: the timer keeps ticking while it is open.
    s.host.insideMessage = [&] {
        for (int i = 0; i < 5; ++i) editing::updateTimerTick(s.e);
    };
    s.e.requestFullRedraw();
    editing::updateTimerTick(s.e);
    EXPECT_EQ(s.host.messages.size(), 1u);
    EXPECT_FALSE(s.e.state.redrawPending);

    // A request made while the box is open stays pending and is served once it has closed.
    s.host.insideMessage = [&] {
        s.e.requestFullRedraw();
        editing::updateTimerTick(s.e);
    };
    s.e.requestFullRedraw();
    editing::updateTimerTick(s.e);
    EXPECT_EQ(s.host.messages.size(), 2u);
    EXPECT_TRUE(s.e.state.redrawPending);

    // A box a command opened holds the redraw back too.
    s.host.insideMessage = [&] { editing::updateTimerTick(s.e); };
    s.e.state.pathsHidden = false;
    s.e.message("Please select a sprite first!");
    EXPECT_TRUE(s.e.state.redrawPending);
    editing::updateTimerTick(s.e);
    EXPECT_FALSE(s.e.state.redrawPending);
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 6);
}

TEST(PointEditingMode, RedrawsSkippingTheVisibilityPassRestoreTheFlagOnEveryWayOut) {
    Session s;
    s.host.timer = true;
    s.e.plotPoints({.updateObjects = true});
    s.e.state.pathsHidden = true;
    s.e.state.currentSprite = -1;
    s.host.insideMessage = [] { throw std::runtime_error("the box failed"); };
    s.e.plotPointsSkippingVisibility({.updateObjects = true});
    EXPECT_FALSE(s.e.state.skipVisibilityPass);
    EXPECT_TRUE(s.host.messages.empty());  // the pass was skipped
    EXPECT_NO_THROW(s.e.plotPoints());      // the failing box does not fail the redraw
    EXPECT_EQ(s.host.messages.size(), 1u);
    EXPECT_FALSE(s.e.busy());
}

TEST(PointEditingMode, TheSelectionMarkerCirclesTheCurrentPointWhileTheTabsAreHidden) {
    Session s;
    canvas::CanvasShape& marker = s.e.scene.pointSelector;
    s.e.state.currentSprite = 2;
    s.e.state.currentPath = 1;
    s.e.state.currentPoint = 2;
    editing::placeSelectionMarker(s.e);  // tabs visible: nothing
    EXPECT_FALSE(marker.visible());

    s.host.tabs = false;
    editing::placeSelectionMarker(s.e);
    EXPECT_TRUE(marker.visible());
    EXPECT_FLOAT_EQ(marker.left(), 291);
    EXPECT_FLOAT_EQ(marker.top(), 191);

    // Written every tick: the same place costs no repaint.
    s.e.scene.repainted();
    editing::placeSelectionMarker(s.e);
    EXPECT_FALSE(s.e.scene.repaintPending());

    // No point selected (a cleared selection, or a sprite list without one): no marker.
    for (const std::array<int, 3>& selection : {std::array{2, 1, 0}, std::array{-1, 0, 2}, std::array{2, 0, 2}}) {
        s.e.state.currentSprite = static_cast<std::int16_t>(selection[0]);
        s.e.state.currentPath = static_cast<std::int16_t>(selection[1]);
        s.e.state.currentPoint = static_cast<std::int16_t>(selection[2]);
        EXPECT_TRUE(editing::selectionMarkerOutOfPlace(s.e));
        editing::placeSelectionMarker(s.e);
        EXPECT_FALSE(marker.visible());
        EXPECT_FALSE(editing::selectionMarkerOutOfPlace(s.e));
        s.e.state.currentSprite = 2;
        s.e.state.currentPath = 1;
        s.e.state.currentPoint = 2;
        EXPECT_TRUE(editing::selectionMarkerOutOfPlace(s.e));
        editing::placeSelectionMarker(s.e);
        EXPECT_FALSE(editing::selectionMarkerOutOfPlace(s.e));
        ASSERT_TRUE(marker.visible());
    }

    // An index beyond its list, or an overflow of x - 9, hides it.
    s.e.state.currentPoint = 4;
    editing::placeSelectionMarker(s.e);
    EXPECT_FALSE(marker.visible());
    s.e.state.currentPoint = 1;
    editing::placeSelectionMarker(s.e);
    EXPECT_TRUE(marker.visible());
    s.sprites.at(2).paths.at(1).points.at(1).y = -32768 + 8;
    editing::placeSelectionMarker(s.e);
    EXPECT_FALSE(marker.visible());
    s.e.state.currentSprite = 7;
    EXPECT_NO_THROW(editing::placeSelectionMarker(s.e));
}

}  // namespace
