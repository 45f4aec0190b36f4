#pragma once
// The editor window as the canvas commands see it: its message boxes and questions, its
// document views, its font tester, its two layouts and its updateTimer.

#include "editor/editing/editing_host.h"

namespace editor {
class Form1;
}

namespace editing {

class Form1EditingHost final : public EditingHost {
public:
    explicit Form1EditingHost(editor::Form1& form) : form_(form) {}

    void message(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    void popupMenu(CanvasMenu menu) override;
    void updateSpriteList(bool updateList) override;
    void updatePathStuff(bool updateList) override;
    bool testFont(const std::string& fontName) override;
    void showEscWarning() override;
    void showCanvasLayout() override;
    void showPropertiesLayout() override;
    bool tabsVisible() const override;
    bool updateTimerEnabled() const override;
    void setUpdateTimerEnabled(bool enabled) override;
    int scaleWidth() const override;
    int scaleHeight() const override;

private:
    editor::Form1& form_;
};

}  // namespace editing
