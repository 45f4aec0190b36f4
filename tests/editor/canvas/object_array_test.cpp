// Arrays of canvas objects: loading and unloading as control arrays do, handles that go stale,
// and repaints only for real changes.

#include "canvas_fixture.h"

#include "editor/forms/object_array.h"

#include <gtest/gtest.h>

namespace {

using canvas_test::FakeLabelMetrics;

// The template occupies index 0 from construction, so a new array has ubound 0 and one loaded
// element.
TEST(ObjectArray, LoadsCopiesOfTheTemplateAndRefusesWhatAControlArrayRefuses) {
    canvas::CanvasLine lineTemplate;
    lineTemplate.setBorderStyle(canvas::BorderStyle::Dot);
    lineTemplate.setVisible(true);
    forms::ObjectArray<canvas::CanvasLine> lines(lineTemplate);
    EXPECT_EQ(lines.ubound(), 0);
    EXPECT_TRUE(lines.isLoaded(0));
    EXPECT_FALSE(lines.isLoaded(1));

    // Loading 3 while 1 and 2 are empty leaves gaps. ubound follows the highest index, while
    // loadedCount counts the template plus element 3.
    canvas::CanvasLine& first = lines.load(3);
    EXPECT_EQ(first.borderStyle(), canvas::BorderStyle::Dot);
    EXPECT_FALSE(first.visible());  // loaded hidden
    EXPECT_EQ(lines.ubound(), 3);
    EXPECT_EQ(lines.loadedCount(), 2);

    // failsWith is true only when a RuntimeError of that kind is thrown. If nothing is thrown it
    // is false, and other exception types propagate.
    const auto failsWith = [](forms::ErrorKind kind, auto&& f) {
        try {
            f();
        } catch (const forms::RuntimeError& e) {
            return e.kind() == kind;
        }
        return false;
    };
    // Loading an index that is already loaded is a General error. A negative index, reading the
    // gap at 2, unloading the template and unloading the gap are all Subscript errors.
    EXPECT_TRUE(failsWith(forms::ErrorKind::General, [&] { lines.load(3); }));
    EXPECT_TRUE(failsWith(forms::ErrorKind::Subscript, [&] { lines.load(-1); }));
    EXPECT_TRUE(failsWith(forms::ErrorKind::Subscript, [&] { lines(2); }));
    EXPECT_TRUE(failsWith(forms::ErrorKind::Subscript, [&] { lines.unload(0); }));
    EXPECT_TRUE(failsWith(forms::ErrorKind::Subscript, [&] { lines.unload(2); }));

    lines.load(1);
    // Unloading 3 while 1 is loaded lowers ubound to 1, the highest index still loaded.
    lines.unload(3);
    EXPECT_EQ(lines.ubound(), 1);
    // unloadFrom(1) removes index 1 and everything above it, leaving only the template.
    lines.unloadFrom(1);
    EXPECT_EQ(lines.ubound(), 0);
    EXPECT_EQ(lines.loadedCount(), 1);
}

TEST(ObjectArray, AHandleOutlivingItsElementReadsAsNotLoaded) {
    forms::ObjectArray<canvas::CanvasShape> boxes{canvas::CanvasShape{}};
    boxes.load(1);
    // A handle carries more than the index: reloading index 1 gives a different handle, and the
    // old one no longer resolves.
    const forms::ObjectHandle kept = boxes.handle(1);
    EXPECT_EQ(boxes.resolve(kept), &boxes(1));
    EXPECT_EQ(boxes.resolve(forms::ObjectHandle{}), nullptr);  // never bound
    boxes.unload(1);
    EXPECT_EQ(boxes.resolve(kept), nullptr);
    boxes.load(1);
    EXPECT_EQ(boxes.resolve(kept), nullptr);  // the same index, another object
    EXPECT_NE(boxes.handle(1), kept);
    // Where resolve returns null for a stale handle, at throws instead.
    EXPECT_THROW(boxes.at(kept), forms::RuntimeError);
}

TEST(CanvasScene, ObjectsMarkTheSceneOnlyWhenAValueReallyChanges) {
    FakeLabelMetrics metrics;
    canvas::CanvasScene scene(metrics);
    int requests = 0;
    scene.onRepaintNeeded([&] { ++requests; });
    // The scene starts with a change pending from construction, so it is cleared first.
    scene.repainted();

    // Setting left to its current value and hiding an already hidden selector are no changes.
    scene.pointSelector.setLeft(scene.pointSelector.left());
    scene.pointSelector.setVisible(false);
    EXPECT_FALSE(scene.repaintPending());
    scene.pointSelector.setLeft(41);
    scene.pointSelector.setTop(50);
    EXPECT_TRUE(scene.repaintPending());
    // Two real changes raise one request, because the request is made only once until repainted()
    // is called.
    EXPECT_EQ(requests, 1);  // one request until the painter has drawn
    scene.repainted();
    scene.pointSelector.setLeft(41);
    EXPECT_FALSE(scene.repaintPending());

    // Loading a hidden copy changes nothing drawn; unloading a visible one does.
    scene.aPoint.load(1);
    EXPECT_FALSE(scene.repaintPending());
    scene.aPoint(1).setVisible(true);
    scene.repainted();
    // The element was made visible and the change repainted, so unloading it removes something
    // drawn.
    scene.aPoint.unload(1);
    EXPECT_TRUE(scene.repaintPending());
}

TEST(CanvasScene, TemplatesLookAsTheCanvasNeedsThem) {
    FakeLabelMetrics metrics;
    canvas::CanvasScene scene(metrics);
    // The point template is a filled 17 x 17 white box with a transparent border, loaded hidden.
    const canvas::CanvasShape& box = scene.aPoint(0);
    EXPECT_FLOAT_EQ(box.width(), 17);
    EXPECT_FLOAT_EQ(box.height(), 17);
    EXPECT_TRUE(box.filled());
    EXPECT_EQ(box.fillColor(), canvas::kWhite);
    EXPECT_EQ(box.borderStyle(), canvas::BorderStyle::Transparent);
    EXPECT_FALSE(box.visible());
    EXPECT_EQ(scene.aLabel(0).font(), canvas::LabelFont{});
    EXPECT_EQ(scene.aLabel(0).backColor(), canvas::kWhite);
    EXPECT_EQ(scene.imageLine(0).borderStyle(), canvas::BorderStyle::Dot);
    EXPECT_EQ(scene.imageLine(0).borderColor(), canvas::kApplicationWorkspace);
    // Before loadImageLines the outline array holds only its template. Afterwards it reaches index
    // 4.
    EXPECT_FALSE(scene.imageLine.isLoaded(1));
    scene.loadImageLines();
    EXPECT_EQ(scene.imageLine.ubound(), 4);
    EXPECT_EQ(scene.imageLine(4).borderStyle(), canvas::BorderStyle::Dot);
    EXPECT_EQ(scene.guideLine(0).borderStyle(), canvas::BorderStyle::Dot);
    EXPECT_EQ(scene.pointSelector.kind(), canvas::CanvasShape::Kind::Circle);
    EXPECT_FLOAT_EQ(scene.pointSelector.width(), 33);
    EXPECT_EQ(scene.pointSelector.borderColor(), canvas::kRed);
    EXPECT_EQ(scene.pointSelector.borderStyle(), canvas::BorderStyle::Dot);
    EXPECT_EQ(scene.pointSelector.borderWidth(), 2);
    EXPECT_FALSE(scene.pointSelector.filled());
    EXPECT_FALSE(scene.pointSelector.visible());

    // A label measures itself again when its caption or font changes.
    scene.aLabel.load(1).setCaption("Abcd");
    // With the fake metrics and the default size of 12, four characters measure 4 * 12 / 2 + 4 =
    // 28. At size 20 they measure 44 wide and 20 * 1.5 + 4 = 34 high.
    EXPECT_FLOAT_EQ(scene.aLabel(1).width(), 4 * 12 / 2 + 4);
    scene.aLabel(1).setFontSize(20);
    EXPECT_FLOAT_EQ(scene.aLabel(1).width(), 4 * 20 / 2 + 4);
    EXPECT_FLOAT_EQ(scene.aLabel(1).height(), 34);
    // 0x1000000 is one past the 24-bit colour 0xFFFFFF, and the face is absent from the fake's
    // installed set, so both are refused.
    EXPECT_THROW(scene.aLabel(1).setForeColor(0x1000000), forms::RuntimeError);
    EXPECT_THROW(scene.aLabel(1).setFontName("No Such Face"), forms::RuntimeError);
}

}  // namespace
