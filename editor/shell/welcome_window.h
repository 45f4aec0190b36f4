#pragma once
// The welcome window shown once at start.

#include <QLabel>
#include <QListWidget>
#include <QWidget>

namespace editor {

class Form2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 10125;
    static constexpr int kHeightTwips = 5160;
    static constexpr const char* kWelcomeText =
        "Welcome to Brel Screensaver Editor!  If you want to create animated screensavers more "
        "interesting than slideshows, you've got the right program! If you need help getting started, "
        "Click \"Help\" and \"Tutorials\" in the top menu. You can close this window anytime.";

    explicit Form2(QWidget* parent = nullptr);

    // Fills the list and places the window inside a frame window of the given outer size
    // (pixels).
    void Form_Load(QWidget* window, QSize frameSize);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
};

}  // namespace editor
