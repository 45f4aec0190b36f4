// The forms layer: text boxes, list boxes, control arrays, tabs, twips, error modes, dialogs.

#include "editor/forms/byte_text.h"
#include "editor/forms/common_dialog.h"
#include "editor/forms/control_array.h"
#include "editor/forms/font_check.h"
#include "editor/forms/form_services.h"
#include "editor/forms/list_box.h"
#include "editor/forms/tab_control.h"
#include "editor/forms/text_box.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include "qt_test_support.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editor_test::qtApp;

TEST(Twips, FifteenToThePixel) {
    // Fifteen twips make a pixel, rounded to nearest: 7/15 ≈ 0.47 gives 0 and 8/15 ≈ 0.53 gives 1.
    // Negatives scale alike, so -3000 gives -200. twips multiplies back: 1024 × 15 = 15360.
    EXPECT_EQ(forms::pixels(15), 1);
    EXPECT_EQ(forms::pixels(6615), 441);
    EXPECT_EQ(forms::pixels(120), 8);
    EXPECT_EQ(forms::pixels(7), 0);
    EXPECT_EQ(forms::pixels(8), 1);
    EXPECT_EQ(forms::pixels(-3000), -200);
    EXPECT_EQ(forms::twips(1024), 15360);
    qtApp();
    QWidget parent;
    QWidget child(&parent);
    // Each of left, top, width and height is divided by 15: 1680→112, 360→24, 4335→289, 285→19.
    forms::place(&child, 1680, 360, 4335, 285);
    EXPECT_EQ(child.geometry(), QRect(112, 24, 289, 19));
}

TEST(TextBox, ChangeHandlerRunsWhenCodeSetsADifferentTextAndWhenTheUserTypes) {
    qtApp();
    forms::TextBox box;
    std::vector<QString> seen;
    box.onChange = [&] { seen.push_back(box.text()); };
    box.setText(QString("a"));
    box.setText(QString("a"));  // the same text: no change
    box.setText(std::string("b"));
    box.show();
    // Typing runs the same handler, which sees the text with the typed character already in it.
    QTest::keyClicks(&box, "c");
    EXPECT_EQ(seen, (std::vector<QString>{"a", "b", "bc"}));
}

TEST(TextBox, AFailingHandlerReachesTheCodeButNotTheEventLoop) {
    qtApp();
    forms::TextBox box;
    int runs = 0;
    box.onChange = [&] {
        ++runs;
        forms::raise(forms::ErrorKind::TypeMismatch, "Type mismatch");
    };
    // The handler runs after the new text is in place, so the text stays x while the handler's
    // error reaches the caller of setText.
    EXPECT_THROW(box.setText(QString("x")), forms::RuntimeError);
    EXPECT_EQ(box.text(), "x");
    box.show();
    // The handler still ran for the keystroke, making two runs in all.
    EXPECT_NO_THROW(QTest::keyClicks(&box, "y"));  // typed: the failure stops at the handler
    EXPECT_EQ(runs, 2);
}

TEST(TextBox, HandlerMaySetItsOwnBoxAgain) {
    qtApp();
    forms::TextBox box;
    std::vector<QString> seen;
    box.onChange = [&] {
        seen.push_back(box.text());
        if (box.text().toUpper() == "TEXT") box.setText(QString("Text"));
    };
    // Trace: tExT is set and seen; its upper case is TEXT, so the handler sets Text, which is
    // seen. Setting Text again from there is no change, so the handlers stop after two runs.
    box.setText(QString("tExT"));
    EXPECT_EQ(box.text(), "Text");
    EXPECT_EQ(seen, (std::vector<QString>{"tExT", "Text"}));
}

TEST(TextBox, KeepsTextsOfAnyLength) {
    qtApp();
    forms::TextBox box;
    std::string stored;
    box.onChange = [&] { stored = box.textStd(); };
    const std::string longText = std::string(39999, 'x') + "y";  // beyond a line edit's usual 32767
    box.setText(longText);
    EXPECT_EQ(box.textStd(), longText);
    EXPECT_EQ(stored, longText);
    box.show();
    // Puts the cursor after the last character, so the typed z is appended at the end.
    box.end(false);
    QTest::keyClicks(&box, "z");
    EXPECT_EQ(stored, longText + "z");
}

TEST(ByteText, EveryByteStringSurvivesTheControls) {
    const std::vector<std::string> cases = {
        "plain", "caf\xc3\xa9 \xe2\x82\xac",  // UTF-8
        "caf\xe9",                          // a single-byte code page
        std::string("a\0b", 3), "\xff\xfe\x80", "\xc3",  // a cut sequence
        "\xed\xa0\x80",                   // an encoded surrogate is no valid UTF-8
        "\xef\x9c\x80",                   // our own stand-in character written as UTF-8
        "\xf0\x9f\x98\x80 emoji",
    };
    qtApp();
    for (const std::string& bytes : cases) {
        // Every case, valid UTF-8 or not, must come back byte for byte from the conversion, from a
        // TextBox and from a ListBox item.
        EXPECT_EQ(forms::bytesFromText(forms::textFromBytes(bytes)), bytes);
        forms::TextBox box;
        box.setText(bytes);
        EXPECT_EQ(box.textStd(), bytes);
        forms::ListBox list;
        list.addItem(bytes);
        list.setListIndex(0);
        EXPECT_EQ(list.textStd(), bytes);
    }
    // Valid UTF-8 still converts to its characters, so ordinary text is unchanged by the
    // byte-keeping path.
    EXPECT_EQ(forms::textFromBytes("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
}

TEST(ListBox, SelectionFromCodeRunsTheClickHandlerAndClearingRunsNone) {
    qtApp();
    forms::ListBox list;
    int clicks = 0;
    int indexSeen = -2;
    list.onClick = [&] {
        ++clicks;
        indexSeen = list.listIndex();
    };
    list.addItem(QString("one"));
    list.addItem(std::string("two"));
    EXPECT_EQ(clicks, 0);
    // Adding items selects nothing: the index is -1 and the text empty.
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.text(), "");
    list.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(indexSeen, 1);  // the selection is in place when the handler runs
    EXPECT_EQ(list.text(), "two");
    // Selecting the index already selected runs the handler again.
    list.setListIndex(1);
    EXPECT_EQ(clicks, 2);
    // Clearing runs no handler. Afterwards, selecting index 0 of the empty list is an error.
    list.clearList();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.listCount(), 0);
    EXPECT_THROW(list.setListIndex(0), forms::RuntimeError);
}

TEST(ListBox, AUserClickRunsTheHandler) {
    qtApp();
    forms::ListBox list;
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.addItem(QString("one"));
    list.addItem(QString("two"));
    list.resize(100, 100);
    list.show();
    // Clicks the centre of the second item's rectangle on the viewport, where the list receives
    // its mouse events.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.text(), "two");
    list.onClick = [] { forms::raise(forms::ErrorKind::General, "boom"); };
    // A raising handler lets nothing out of a user click, and the selection still moves to the
    // clicked item.
    EXPECT_NO_THROW(QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center()));
    EXPECT_EQ(list.text(), "one");
}

TEST(ControlArray, ElementZeroIsTheHiddenTemplate) {
    qtApp();
    QWidget parent;
    auto* templ = new QLabel("box", &parent);
    templ->setGeometry(1, 2, 17, 17);
    // The factory gets the template for each new element; this one copies its text, geometry and
    // parent.
    forms::ControlArray<QLabel> boxes(templ, [](const QLabel& t) {
        auto* copy = new QLabel(t.text(), t.parentWidget());
        copy->setGeometry(t.geometry());
        return copy;
    });
    parent.show();
    // Element 0 stays hidden after its parent is shown. ubound is the highest loaded index, 0 with
    // only the template.
    EXPECT_TRUE(boxes(0).isHidden());
    EXPECT_EQ(boxes.ubound(), 0);
    QLabel& one = boxes.load(1);
    boxes.load(2);
    EXPECT_EQ(boxes.ubound(), 2);
    EXPECT_TRUE(one.isHidden());  // loaded elements start hidden
    EXPECT_EQ(one.geometry(), QRect(1, 2, 17, 17));
    EXPECT_EQ(one.parentWidget(), &parent);
    // Loading an index already loaded, reading one never loaded and unloading the template are all
    // errors. Unloading element 2 lowers ubound to 1.
    EXPECT_THROW(boxes.load(1), forms::RuntimeError);
    EXPECT_THROW(boxes(3), forms::RuntimeError);
    boxes.unload(2);
    EXPECT_EQ(boxes.ubound(), 1);
    EXPECT_FALSE(boxes.isLoaded(2));
    EXPECT_THROW(boxes.unload(0), forms::RuntimeError);
}

TEST(TabControl, PagesShareTheControlsCoordinates) {
    qtApp();
    forms::TabControl tabs;
    // The control is 441 × 281 pixels (6615/15, 4215/15), and each page fills it from (0,0).
    forms::place(&tabs, 120, 120, 6615, 4215);
    QWidget* first = tabs.addTab("&First");
    QWidget* second = tabs.addTab("Second");
    auto* label = new QLabel("x", second);
    forms::place(label, 240, 480, 300, 300);
    tabs.show();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 441, 281));
    // 240 and 480 twips are 16 and 32 pixels, and the label lands there relative to the control
    // itself, not below the tab strip.
    EXPECT_EQ(label->mapTo(&tabs, QPoint(0, 0)), QPoint(16, 32));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    tabs.setCurrentTab(1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_LT(tabs.tabBar()->height(), 32);  // the tab strip ends above the first frame
}

TEST(ErrorModes, ForgivingSilentAndGuarded) {
    std::vector<int> ran;
    auto failing = [&](int i) {
        ran.push_back(i);
        forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    };
    // Forgiving: each failing step is skipped and the next runs.
    EXPECT_FALSE(forms::resumeNext([&] { failing(1); }));
    EXPECT_TRUE(forms::resumeNext([&] { ran.push_back(2); }));
    // Silent: the body ends at its first failure.
    EXPECT_FALSE(forms::endSilentlyOnError([&] {
        failing(3);
        ran.push_back(4);
    }));
    // Guarded event: nothing leaves it, not even a foreign exception.
    forms::guardEvent("test", [] { throw std::runtime_error("foreign"); });
    forms::guardEvent("test", [] { throw 42; });
    // 1 and 3 ran and failed, and 2 ran after the skipped failure. 4 never ran, since the silent
    // body stopped at 3.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(CommonDialog, KeepsItsFileNameAndTitleAndTellsCancel) {
    qtApp();
    editor_test::ScriptedServices answers;
    forms::CommonDialog dlg;
    dlg.filter = "Screensaver Script |*.scc|";
    answers.answerFile("/some/where/stars.scc");
    // answerFile queues the reply to the next file dialog. showSave then reports true and stores
    // the full path, with its last component as the title.
    ASSERT_TRUE(dlg.showSave(answers.services, nullptr));
    EXPECT_EQ(dlg.fileName, "/some/where/stars.scc");
    EXPECT_EQ(dlg.fileTitle, "stars.scc");
    answers.answerCancel();
    // A cancel returns false and keeps the earlier name, which the next ask offers again, together
    // with the unchanged filter.
    EXPECT_FALSE(dlg.showOpen(answers.services, nullptr));
    EXPECT_EQ(dlg.fileName, "/some/where/stars.scc");
    ASSERT_EQ(answers.fileAsks.size(), 2u);
    EXPECT_EQ(answers.fileAsks[1].fileName, "/some/where/stars.scc");  // offered again
    EXPECT_EQ(answers.fileAsks[1].filter, "Screensaver Script |*.scc|");
}

TEST(CommonDialog, FiltersInQtForm) {
    // The description loses its trailing space and gains the patterns in parentheses, with
    // semicolons turned into spaces. Parentheses already in the description are kept.
    EXPECT_EQ(forms::qtFileFilter("Screensaver Script |*.scc|"), "Screensaver Script (*.scc)");
    EXPECT_EQ(forms::qtFileFilter("Image Files |*.jpg;*.gif;*.png;*.bmp|"), "Image Files (*.jpg *.gif *.png *.bmp)");
    EXPECT_EQ(forms::qtFileFilter("Sound Files (*.wav)(*.mp3) |*.wav;*.mp3|"),
              "Sound Files (*.wav)(*.mp3) (*.wav *.mp3)");
}

TEST(ShellOpen, OpensADocumentFromItsWorkingFolderOnly) {
    struct Case {
        QString fileOrAddress;
        QString workingFolder;
        QUrl opened;  // invalid: nothing is opened
    };
    // A relative name is joined to the working folder, with or without a trailing slash and
    // without checking the file exists. Without a working folder it is refused. A scheme address
    // and an absolute path open as given; C:readme.html is refused.
    const std::vector<Case> cases = {
        {"tutIndex.html", "/opt/brel/Tutorial", QUrl::fromLocalFile("/opt/brel/Tutorial/tutIndex.html")},
        {"tutIndex.html", "/opt/brel/Tutorial/", QUrl::fromLocalFile("/opt/brel/Tutorial/tutIndex.html")},
        // Missing or not, the page is never looked for where the program was started.
        {"tutIndex.html", "/no/such/folder", QUrl::fromLocalFile("/no/such/folder/tutIndex.html")},
        {"tutIndex.html", "", QUrl()},
        {"https://www.example.com/brel/", "", QUrl("https://www.example.com/brel/")},
        {"/opt/brel/readme.html", "", QUrl::fromLocalFile("/opt/brel/readme.html")},
        {"C:readme.html", "", QUrl()},
    };
    for (const auto& c : cases) {
        const QUrl opened = forms::shellOpenAddress(c.fileOrAddress, c.workingFolder);
        // Validity is compared first, and the URLs only when a page is expected.
        EXPECT_EQ(opened.isValid(), c.opened.isValid()) << c.fileOrAddress.toStdString();
        if (c.opened.isValid()) {
            EXPECT_EQ(opened, c.opened) << c.fileOrAddress.toStdString();
        }
    }
}

TEST(ShellOpen, ADesktopWithoutAProgramForThePageIsToldApart) {
    // Stand-ins for xdg-mime on a search path of the test's own: one that names a program for
    // the type it is asked about, one that names none.
    editor_test::ScratchFolder tools;
    const QByteArray path = qgetenv("PATH");
    // Writes an xdg-mime script that records its arguments in asked and then runs answer. The
    // scratch folder is the whole PATH for the one call, and PATH is restored after.
    auto withXdgMime = [&](const std::string& answer) {
        const auto script = tools / "xdg-mime";
        editor_test::writeBytes(script, "#!/bin/sh\necho \"$@\" > \"" + (tools / "asked").string() + "\"\n" + answer);
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(tools.path().string()));
        const bool has = forms::desktopHasProgramFor("/opt/brel/Tutorial/tutIndex.html");
        qputenv("PATH", path);
        return has;
    };
    // A printed name with exit status 0 counts as a program. No output, or a name followed by exit
    // status 4, counts as none.
    EXPECT_TRUE(withXdgMime("echo browser.desktop\n"));
    EXPECT_EQ(editor_test::readBytes(tools / "asked"), "query default text/html\n");
    EXPECT_FALSE(withXdgMime("exit 0\n"));
    EXPECT_FALSE(withXdgMime("echo browser.desktop\nexit 4\n"));
}

TEST(FontCheck, InstalledFacesAndTheirMetricStandIns) {
    // Names match regardless of case, as liberation serif shows, and an empty name is never
    // installed.
    EXPECT_TRUE(forms::isFontInstalled("Times New Roman"));
    EXPECT_TRUE(forms::isFontInstalled("Arial"));
    EXPECT_TRUE(forms::isFontInstalled("liberation serif"));
    EXPECT_FALSE(forms::isFontInstalled("No Such Font Anywhere"));
    EXPECT_FALSE(forms::isFontInstalled(""));
    try {
        // A missing font raises InvalidProperty with this fixed description. ADD_FAILURE fails the
        // test if nothing was thrown.
        forms::requireInstalledFont("No Such Font Anywhere");
        ADD_FAILURE();
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.kind(), forms::ErrorKind::InvalidProperty);
        EXPECT_EQ(e.description(), "Invalid property value");
    }
}

}  // namespace
