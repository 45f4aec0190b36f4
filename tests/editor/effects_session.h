#pragma once
// The editor with a small document whose points the effect panel, the sound window and the
// animation editor work on, and the hands of a user: choosing in a list, typing, pasting,
// clicking. What a point carries is read back from the script that Save writes.

#include "qt_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor_test {

// One sprite of a 640 x 480 image, one path, four points: point 1 as Point Here makes it,
// point 2 without effects or sound, point 3 with values that the panel cannot show whole and a
// sound, point 4 with an animation.
inline const char* kEffectsScript =
    "\r\n[scrScript]&Effects&|1&0&0&0&1&"
    "<Sprite>&Star&/img/star.png&2&1&640&480&A+star&"
    "<Path>&4&0&Path+1&"
    "<Point>&(0,0)&0&100&False&10&20&&"
    "<Point>&&0&100&False&300&200&&"
    "<Point>&(0,0)(5,250)(7,S:1.5:60:0)(26,-32500)&0&100&False&500&400&/s/ding+dong.wav|3&"
    "<Point>&(0,0)(15,S:4:64:48:2:100:0:inf)&0&100&False&600&500&&\r\n";

struct EffectsSession : EditorSession {
    explicit EffectsSession(const std::string& scriptText = kEffectsScript) {
        file = script("effects.scc", scriptText);
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(file.string()), 0);
        f->scrFilename = "effects.scc";  // Save writes the loaded file
    }

    // Selects point n of path 1 of sprite 1, as a press on the canvas does.
    void select(int point) {
        f->currentSprite = 1;
        f->currentPath = 1;
        f->currentPoint = static_cast<std::int16_t>(point);
    }

    // The point pop-up's "Effects" on point n.
    editor::Form1* openPanelOn(int point) {
        select(point);
        f->pointEffects_Click();
        return f;
    }

    // A click on the entry of that name in the effect list.
    void choose(const std::string& name) {
        const auto found = f->effectList->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        f->effectList->scrollToItem(found.first());
        const QRect place = f->effectList->visualItemRect(found.first());
        QTest::mouseClick(f->effectList->viewport(), Qt::LeftButton, {}, place.center());
        ASSERT_EQ(f->effectList->textStd(), name);
    }

    // Replaces the box's text key by key.
    static void type(QLineEdit* box, const std::string& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (!box->text().isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromStdString(text));
    }

    // Replaces the box's text in one paste; a text the box keeps (not one refused at once).
    static void paste(QLineEdit* box, const std::string& text) {
        pasteRefused(box, text);
        ASSERT_EQ(box->text().toStdString(), text);
    }
    // The same for a text that may be refused: the box then shows the stored value again.
    static void pasteRefused(QLineEdit* box, const std::string& text) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    static void click(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Saves and returns the saved script.
    std::string saved() {
        EXPECT_TRUE(f->theSave_Click());
        return readBytes(file);
    }

    // The tokens of the saved script that follow each "<Point>": its effect text (first), and
    // the sound (sixth after it).
    std::vector<std::string> pointTokens(int point) {
        const std::string text = saved();
        std::vector<std::string> tokens;
        std::string current;
        for (char c : text) {
            if (c == '&') {
                tokens.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        int seen = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i] == "<Point>" && ++seen == point && i + 7 < tokens.size())
                return {tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        tokens.begin() + static_cast<std::ptrdiff_t>(i) + 8};
        ADD_FAILURE() << "no point " << point << " in " << text;
        return std::vector<std::string>(7);
    }
    std::string savedEffects(int point) { return pointTokens(point)[0]; }
    std::string savedSound(int point) { return pointTokens(point)[6]; }

    std::filesystem::path file;
    editor::Form1* f = nullptr;
};

}  // namespace editor_test
