// Pop-up menus and Yes/No questions of the forms layer: the chosen item's command runs before
// the menu returns, only items a person could choose run, and nobody at the screen answers No.

#include "qt_test_support.h"

#include "editor/forms/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Menu {
    std::vector<std::string> ran;
    forms::PopupMenu menu;

    Menu() {
        menu.name = "pointOptions";
        auto item = [this](const std::string& name) {
            forms::MenuItem i;
            i.name = name;
            i.caption = QString::fromStdString(name);
            i.command = [this, name] { ran.push_back(name); };
            return i;
        };
        forms::MenuItem outline;
        outline.name = "sio";
        outline.caption = "Show Image Outline";
        outline.items = {item("sio_Current"), item("sio_first"), item("sio_None")};
        outline.items[2].checked = true;
        menu.items = {item("removePoint"), item("hidden"), item("disabled"), outline};
        menu.items[1].visible = false;
        menu.items[2].enabled = false;
    }
};

TEST(PopupMenus, TheChosenItemsCommandHasRunWhenTheMenuReturns) {
    editor_test::qtApp();
    editor_test::ScriptedServices answers;
    const struct {
        std::string choice;
        std::vector<std::string> ran;
    } cases[] = {
        {"removePoint", {"removePoint"}},
        {"sio_first", {"sio_first"}},  // in the submenu
        {"", {}},                      // closed without a choice
        {"hidden", {}},
        {"disabled", {}},
        {"sio", {}},  // a submenu is no command
        {"nowhere", {}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.choice);
        Menu m;
        answers.popupChoices = {e.choice};
        const std::string chosen = forms::popupMenu(*answers.services.popups, nullptr, m.menu);
        EXPECT_EQ(m.ran, e.ran);
        EXPECT_EQ(chosen, e.ran.empty() ? "" : e.choice);
    }
    // The service saw each menu as it was shown.
    ASSERT_EQ(answers.popups.size(), 7u);
    const forms::PopupMenu& shown = answers.popups.back();
    EXPECT_FALSE(shown.item("hidden")->visible);
    EXPECT_FALSE(shown.item("disabled")->enabled);
    EXPECT_TRUE(shown.item("sio_None")->checked);
    EXPECT_EQ(shown.item("nowhere"), nullptr);
}

TEST(PopupMenus, NobodyAtTheScreenChoosesNothingAndAnswersNo) {
    editor_test::qtApp();
    if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "needs the offscreen platform";
    forms::FormServices& qt = forms::FormServices::qtServices();
    Menu m;
    EXPECT_EQ(forms::popupMenu(*qt.popups, nullptr, m.menu), "");
    EXPECT_TRUE(m.ran.empty());
    EXPECT_FALSE(qt.questions->askYesNo(nullptr, "This will delete the selected path, proceed?"));
}

}  // namespace
