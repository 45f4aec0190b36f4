#pragma once
// A child window of the frame window: fixed border, no minimise or maximise button, a fixed
// size, and a handler that learns when it closes.

#include <QMdiSubWindow>

#include <functional>

namespace forms {

class FormWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // content becomes the window's client area; width and height are the outer size in
    // twips, or 0 to fit the content.
    FormWindow(QWidget* content, int widthTwips = 0, int heightTwips = 0, QWidget* parent = nullptr);

    // Takes the size that fits the content again (after the content changed its size).
    void fitToContent();

    std::function<void()> onClosed;
    // Asked before the window closes; false keeps it open.
    std::function<bool()> mayClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool fitContent_ = false;
};

}  // namespace forms
