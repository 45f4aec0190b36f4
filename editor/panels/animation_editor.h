#pragma once
// The animation editor: the window in which the value of a point's "Animation" effect is
// edited. It shows the sprite's image with a yellow frame rectangle whose handles the user
// drags over one frame of the sheet; Esc measures the sheet from it, "Preview Animation" shows
// the frames one after the other, "Exit" hands the value to the effect panel. Its close box
// leaves without storing anything. It is modal: the editor waits until it closes.

#include "editor/panels/animation_value.h"

#include "editor/forms/form_services.h"
#include "editor/forms/text_box.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace editor {

class Form3 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHandleSize = 9;
    static constexpr int kBarThickness = 3;

    explicit Form3(QWidget* parent = nullptr);

    // ---- set by the opener ----
    std::int16_t imgWidth = 0;   // the sprite's image size from its record
    std::int16_t imgHeight = 0;
    std::int16_t frameWidth = 0;  // places the handles: read from a value, or measured
    std::int16_t frameHeight = 0;
    // "Exit" hands the value here (the effect panel stores it).
    std::function<void(const std::string&)> onExit;
    // Where refusals of the boxes' numbers are shown.
    forms::MessageBoxes* messages = nullptr;

    // ---- procedures ----
    void Form_Load();
    // Shows the image file in both views; a file that cannot be read shows nothing.
    void loadPNGImage(const std::string& theFilename);
    void extractEffect(const std::string& theEffect);
    std::string exportEffect() const;
    void Timer2_Timer();        // 500 ms after opening: the image view fitted, the window enabled
    void Command1_Click();      // "Frame Editor"
    void Command2_Click();      // "Preview Animation"
    void Command3_Click();      // "Exit"
    void previewTimer_Timer();  // one step of the preview
    // Esc: in the frame editor it measures the sheet from the handles; from every view it
    // returns to the settings view.
    void escapeKey();
    void measureFrame();
    void frame_MouseDown(int index);
    void frame_MouseMove(int index, int x, int y);
    void frame_MouseUp(int index);
    void placeBars();

    // The size the image view was fitted to (image size plus margins, at least 200 x 200).
    ViewSize fittedView() const { return fitted_; }
    // Whether the image could be read, and its size.
    bool hasImage() const { return !image_.isNull(); }

    // ---- controls ----
    QGroupBox* editingFrame = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    forms::TextBox* Text1 = nullptr;  // frame width
    QLabel* Label2 = nullptr;
    forms::TextBox* Text2 = nullptr;  // frame height
    QLabel* Label5 = nullptr;
    forms::TextBox* Text5 = nullptr;  // frames per row
    QLabel* Label3 = nullptr;
    forms::TextBox* Text3 = nullptr;  // row count
    QLabel* Label4 = nullptr;
    forms::TextBox* Text4 = nullptr;  // frame interval
    QGroupBox* Frame3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* fe_Image = nullptr;    // the frame editor's view of the image
    QLabel* fe_Preview = nullptr;  // the preview's view of the image
    std::array<QWidget*, 4> frame{};      // handles: top-left, top-right, bottom-left, bottom-right
    std::array<QWidget*, 4> frameLine{};  // bars: top, bottom, left, right
    QTimer Timer2;
    QTimer previewTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeControls();
    void showSettingsView();
    void returnToSettingsView();
    void setClientSize(int width, int height);
    // The number of a box for the value, or a message naming the box.
    bool readBox(forms::TextBox* box, const char* name, std::int16_t& number);

    AnimationValue value_;
    bool frameEditorShown_ = false;
    bool dragging_ = false;
    int pressedHandle_ = 0;
    AnimationPreview preview_;
    QPixmap image_;
    ViewSize fitted_{200, 200};
};

}  // namespace editor
