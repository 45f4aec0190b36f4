#pragma once
// The About window.

#include "editor/forms/form_services.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace editor {

class AboutDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 4680;
    static constexpr int kHeightTwips = 3525;
    // The maker's web address and that of the tool that built the installer (settings of the
    // build).
    static const char* const kMakerAddress;
    static const char* const kInstallerAddress;

    AboutDialog(forms::FormServices& services, QWidget* parent = nullptr);

    void Command1_Click();
    void Label5_Click();
    void Label4_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr;

    // Hides the window that holds this one.
    std::function<void()> hideWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    forms::FormServices& services_;
};

}  // namespace editor
