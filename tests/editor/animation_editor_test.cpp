// The animation editor opened from the effect panel, driven as a user drives it: boxes typed,
// handles dragged, Esc, "Preview Animation", "Exit" and the close box.

#include "effects_session.h"

#include "editor/panels/animation_editor.h"

#include <QImage>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>
#include <functional>

namespace {

using editor::Form3;
using editor_test::EffectsSession;

struct AnimationSession : EffectsSession {
    // The sprite shows an image of that size, written as a PNG file.
    void useImage(int width, int height) {
        const std::filesystem::path image = folder / ("sheet" + std::to_string(width) + ".png");
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(QString::fromStdString(image.string()), "PNG"));
        f->sprites.at(1).image = image.string();
    }

    // "Animation Editor" on the panel of point n; the window as it is 500 ms later.
    Form3* open(int point) {
        openPanelOn(point);
        EXPECT_TRUE(f->launchAniEditor->isVisible());
        QTest::mouseClick(f->launchAniEditor, Qt::LeftButton);
        window = frame->findChild<Form3*>();
        if (!window) {
            ADD_FAILURE() << "no animation editor";
            return nullptr;
        }
        EXPECT_FALSE(window->isEnabled());
        window->Timer2_Timer();
        EXPECT_TRUE(window->isEnabled());
        return window;
    }

    bool editorWindowShown() const { return f->parentWidget()->isVisible(); }

    // Drags handle k so that its top-left corner ends at (x, y) of the window.
    void drag(int k, int x, int y) {
        QWidget* handle = window->frame[k];
        auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), handle->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(x, y) - handle->pos(), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(x, y) - handle->pos(), Qt::LeftButton, Qt::NoButton);
    }

    void escape() { QTest::keyClick(window->Text4, Qt::Key_Escape); }

    std::vector<std::string> boxes() const {
        return {window->Text1->textStd(), window->Text2->textStd(), window->Text5->textStd(),
                window->Text3->textStd(), window->Text4->textStd()};
    }

    QPointer<Form3> window;
};

using Boxes = std::vector<std::string>;

TEST(AnimationEditor, AValueOpensAndExitsUnchanged) {
    AnimationSession s;
    Form3* w = s.open(4);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Animation Editor");
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(s.editorWindowShown());
    // Frame width, frame height, frames per row, rows, interval.
    EXPECT_EQ(s.boxes(), (Boxes{"64", "48", "4", "2", "100"}));
    EXPECT_EQ(w->frameWidth, 64);
    EXPECT_EQ(w->frameHeight, 48);
    EXPECT_EQ(w->exportEffect(), "S:4:64:48:2:100:0:inf");
    s.click(w->Command3);
    editor_test::flushDeletes();
    EXPECT_FALSE(s.window);
    EXPECT_TRUE(s.editorWindowShown());
    EXPECT_TRUE(s.f->effectPanelOpen());
    EXPECT_EQ(s.f->effectParamText->text(), "S:4:64:48:2:100:0:inf");
    EXPECT_EQ(s.savedEffects(4), "(0,0)(15,S:4:64:48:2:100:0:inf)");
}

TEST(AnimationEditor, OpeningAndTheCloseBoxStoreNothing) {
    AnimationSession s;
    Form3* w = s.open(2);
    ASSERT_TRUE(w);
    EXPECT_EQ(s.boxes(), (Boxes{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(s.savedEffects(2), "");
    s.type(w->Text1, "32");
    w->close();
    editor_test::flushDeletes();
    EXPECT_FALSE(s.window);  // gone
    EXPECT_TRUE(s.editorWindowShown());
    EXPECT_EQ(s.savedEffects(2), "");
    EXPECT_FALSE(s.f->effectUsed->isChecked());

    // "Exit" gives a point without effects the value as its only entry.
    w = s.open(2);
    ASSERT_TRUE(w);
    s.type(w->Text1, "32");
    s.click(w->Command3);
    EXPECT_EQ(s.savedEffects(2), "(15,S:0:32:0:0:0:0:infinf)");
    EXPECT_TRUE(s.f->effectUsed->isChecked());
}

TEST(AnimationEditor, EscMeasuresTheSheetWithoutDividingByZero) {
    AnimationSession s;
    s.useImage(640, 480);
    Form3* w = s.open(2);
    ASSERT_TRUE(w);
    // The frame editor, with no frame size known, puts the far handles 50 pixels inside the
    // fitted view (640 + 31, 480 + 35).
    s.click(w->Command1);
    EXPECT_FALSE(w->editingFrame->isVisible());
    EXPECT_TRUE(w->fe_Image->isVisible());
    EXPECT_EQ(w->frame[3]->pos(), QPoint(621, 465));
    EXPECT_EQ(w->frameLine[0]->geometry(), QRect(0, 0, 621, 3));
    EXPECT_EQ(w->frameLine[3]->geometry(), QRect(621, 0, 3, 465));

    // Handle 3 carries handle 1's left and handle 2's top.
    s.drag(3, 64, 48);
    EXPECT_EQ(w->frame[1]->pos(), QPoint(64, 0));
    EXPECT_EQ(w->frame[2]->pos(), QPoint(0, 48));
    EXPECT_EQ(w->frameLine[1]->geometry(), QRect(0, 48, 64, 3));
    s.escape();
    EXPECT_TRUE(w->isVisible());  // Esc never closes the window
    EXPECT_EQ(s.boxes(), (Boxes{"64", "48", "10", "10", "0"}));
    EXPECT_TRUE(w->editingFrame->isVisible());
    EXPECT_FALSE(w->frame[3]->isVisible());
    s.click(w->Command1);
    EXPECT_EQ(w->frame[3]->pos(), QPoint(64, 48));  // the size Esc measured
    s.escape();

    // A handle stops where its corner would pass the origin; on the edge the frame has no width.
    s.click(w->Command1);
    s.drag(1, -1, 0);
    EXPECT_EQ(w->frame[1]->pos(), QPoint(64, 0));
    s.drag(1, 0, 0);
    EXPECT_EQ(w->frame[1]->pos(), QPoint(0, 0));
    s.drag(0, 30, 30);  // handle 0 never moves
    EXPECT_EQ(w->frame[0]->pos(), QPoint(0, 0));
    s.escape();
    EXPECT_EQ(s.boxes(), (Boxes{"0", "48", "0", "10", "0"}));
    s.click(w->Command3);
    EXPECT_EQ(s.savedEffects(2), "(15,S:0:0:48:10:0:0:infinf)");
}

// Esc outside the frame editor only comes back to the settings view: the value that was read
// stays in the boxes, and "Exit" stores it unchanged.
TEST(AnimationEditor, EscOutsideTheFrameEditorKeepsTheValueThatWasRead) {
    const std::pair<const char*, std::function<void(AnimationSession&, Form3*)>> views[] = {
        {"settings view", [](AnimationSession&, Form3*) {}},
        {"preview", [](AnimationSession& s, Form3* w) { s.click(w->Command2); }},
        {"preview, twice", [](AnimationSession& s, Form3* w) {
             s.click(w->Command2);
             s.escape();
             s.click(w->Command2);
         }},
    };
    for (const auto& [name, reach] : views) {
        AnimationSession s;
        s.useImage(256, 128);
        editor::EffectList& effects = s.f->sprites.at(1).paths.at(1).points.at(2).effects;
        effects.create();
        effects.append(editor::EffectEntry{15, {}, "S:4:64:64:2:200:0:infinf"});
        Form3* w = s.open(2);
        ASSERT_TRUE(w);
        EXPECT_EQ(s.boxes(), (Boxes{"64", "64", "4", "2", "200"})) << name;
        reach(s, w);
        s.escape();
        EXPECT_TRUE(w->editingFrame->isVisible()) << name;
        EXPECT_FALSE(w->fe_Preview->isVisible()) << name;
        EXPECT_FALSE(w->previewTimer.isActive()) << name;
        EXPECT_EQ(s.boxes(), (Boxes{"64", "64", "4", "2", "200"})) << name;
        s.click(w->Command3);
        EXPECT_EQ(s.savedEffects(2), "(15,S:4:64:64:2:200:0:infinf)") << name;
    }
}

// A relative image name lies in the program folder, where the compiler finds it, whatever the
// editor's current folder is: the frame editor shows it and image measuring reads its size.
TEST(AnimationEditor, RelativeImageNamesAreFoundInTheProgramFolder) {
    AnimationSession s;
    const std::string name = "relative-sheet-300.png";
    QImage picture(300, 250, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString((s.folder / name).string()), "PNG"));
    ASSERT_NE(std::filesystem::current_path(), s.folder.path());
    ASSERT_FALSE(std::filesystem::exists(name));  // not in the current folder
    s.f->sprites.at(1).image = name;

    Form3* w = s.open(2);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->hasImage());
    EXPECT_EQ(w->fittedView(), (editor::ViewSize{331, 285}));
    w->close();
    editor_test::flushDeletes();

    // The image "..." of the sprite's properties, answered with the bare name.
    s.f->Command12_Click();
    s.answers.answerFile(name);
    s.f->spr_Browser->click();
    EXPECT_TRUE(s.answers.messages.empty()) << s.answers.messages.back().toStdString();
    EXPECT_EQ(s.f->spr_ImageWidth->textStd(), "300");
    EXPECT_EQ(s.f->spr_ImageHeight->textStd(), "250");
}

TEST(AnimationEditor, TheImageViewIsFittedToTheImage) {
    const std::pair<std::pair<int, int>, editor::ViewSize> cases[] = {
        {{400, 50}, {200, 200}}, {{300, 250}, {331, 285}}, {{640, 480}, {671, 515}}};
    for (const auto& [image, view] : cases) {
        AnimationSession s;
        s.useImage(image.first, image.second);
        Form3* w = s.open(2);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->hasImage());
        EXPECT_EQ(w->fittedView(), view) << image.first << " x " << image.second;
        s.click(w->Command1);
        EXPECT_EQ(w->size(), QSize(view.width - 31, view.height - 35));
        w->close();
    }
    // A sprite without a readable image still opens, on the smallest view.
    AnimationSession s;
    Form3* w = s.open(2);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->hasImage());
    EXPECT_EQ(w->fittedView(), (editor::ViewSize{200, 200}));
}

TEST(AnimationEditor, PreviewShowsTheCellsOfAThreeByTwoSheetInOrder) {
    AnimationSession s;
    s.useImage(192, 96);
    Form3* w = s.open(2);
    ASSERT_TRUE(w);
    s.type(w->Text5, "3");
    s.type(w->Text1, "64");
    s.type(w->Text2, "48");
    s.type(w->Text3, "2");
    s.click(w->Command2);
    EXPECT_TRUE(w->previewTimer.isActive());
    EXPECT_EQ(w->previewTimer.interval(), 1000);
    EXPECT_EQ(w->size(), QSize(64, 48));  // one frame
    EXPECT_TRUE(w->fe_Preview->isVisible());
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 9; ++i) {
        w->previewTimer_Timer();
        cells.emplace_back(-w->fe_Preview->y() / 48, -w->fe_Preview->x() / 64);
    }
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{
                         {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}}));
    s.escape();
    EXPECT_FALSE(w->previewTimer.isActive());
    EXPECT_FALSE(w->fe_Preview->isVisible());
}

TEST(AnimationEditor, NumbersThatAreNoSixteenBitNumbersAreRefusedAtExit) {
    AnimationSession s;
    Form3* w = s.open(4);
    ASSERT_TRUE(w);
    const std::pair<forms::TextBox*, const char*> refused[] = {
        {w->Text1, "The frame width must be a whole number from -32768 to 32767."},
        {w->Text4, "The frame interval must be a whole number from -32768 to 32767."},
        {w->Text3, "The row count must be a whole number from -32768 to 32767."},
    };
    for (const auto& [box, message] : refused) {
        const std::string before = box->textStd();
        s.type(box, "12px");
        s.click(w->Command3);
        ASSERT_FALSE(s.answers.messages.empty());
        EXPECT_EQ(s.answers.messages.back(), message);
        EXPECT_TRUE(w->isVisible());
        s.type(box, "40000");
        s.click(w->Command3);
        EXPECT_EQ(s.answers.messages.back(), message);
        s.type(box, before);
    }
    EXPECT_EQ(s.answers.messages.size(), 6u);
    EXPECT_EQ(s.savedEffects(4), "(0,0)(15,S:4:64:48:2:100:0:inf)");
    s.click(w->Command3);
    EXPECT_TRUE(!s.window || !s.window->isVisible());
}

TEST(AnimationEditor, ReplacingTheDocumentClosesItWithoutStoring) {
    AnimationSession s;
    Form3* w = s.open(2);
    ASSERT_TRUE(w);
    s.type(w->Text1, "32");
    s.f->loadAnimatedScreensaver(s.file.string());
    editor_test::flushDeletes();
    EXPECT_FALSE(s.window);
    EXPECT_FALSE(s.f->effectPanelOpen());
    EXPECT_TRUE(s.editorWindowShown());
    EXPECT_EQ(s.savedEffects(2), "");
}

TEST(AnimationEditor, NoPathSelectedIsSaid) {
    AnimationSession s;
    s.openPanelOn(2);
    s.f->currentPath = 0;
    QTest::mouseClick(s.f->launchAniEditor, Qt::LeftButton);
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages.back(), "No path selected.");
    EXPECT_FALSE(s.frame->findChild<Form3*>());
}

}  // namespace
