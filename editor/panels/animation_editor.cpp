/*
 * Builds and drives the animation editor dialog. The constructor places the controls, then
 * Form_Load shows the settings view and disables the window until Timer2's tick fits the image
 * view to the loaded image. The settings view, the frame editor (the image under four draggable
 * handles joined by four bars) and the preview share one window, whose client size is set again
 * for each view. Esc is caught by an event filter on every child and returns to the settings view,
 * measuring the handles first when it leaves the frame editor. value_ follows four boxes as the
 * user types; Exit reads all five boxes again before handing the value text to onExit.
 */
#include "editor/panels/animation_editor.h"

#include "editor/forms/menu_command.h"
#include "editor/forms/number_text.h"
#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include "platform/image/image.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// The settings view's client area.
constexpr int kSettingsWidthTwips = 6420;
constexpr int kSettingsHeightTwips = 2670;
// What the image view adds to the image's size around it, in pixels.
constexpr int kViewMarginWidth = 31;
// Subtracted from the fitted view to size the image label and the frame editor window;
// fitImageView adds the same 31 and 35. So a 320 x 240 image fits to 351 x 275 and gives back 320
// x 240.
constexpr int kViewMarginHeight = 35;
// Where the frame editor puts the far handles when no frame size is known: this much inside
// the fitted view's size.
constexpr int kHandleInset = 50;

// The same hidden box serves as a handle and as a bar; without autoFillBackground the palette's
// yellow Window colour would not be painted.
QWidget* yellowBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setAutoFillBackground(true);
    QPalette yellow = box->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    box->setPalette(yellow);
    box->hide();
    return box;
}

// A box's number as the preview reads it: its leading number, unrounded.
double leadingNumber(const forms::TextBox* box) {
    // Any RuntimeError from reading the text becomes 0, so the preview and the window size never
    // fail on what a box holds.
    try {
        return forms::numericValue(box->textStd());
    } catch (const forms::RuntimeError&) {
        return 0;
    }
}

// Rounds halves away from zero (64.5 gives 65) and clamps to plus or minus 1e9 before the cast, so
// a huge box value cannot overflow int.
int wholePixels(double value) { return static_cast<int>(std::clamp(std::round(value), -1e9, 1e9)); }

}  // namespace

Form3::Form3(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Animation Editor");
    // A title bar with only a close button: no minimize or maximize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    setFont(font);
    // The controls must exist before Form_Load shows the settings frame and sizes the window.
    placeControls();
    Form_Load();
}

void Form3::placeControls() {
    fe_Image = new QLabel(this);
    fe_Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fe_Image->hide();
    fe_Preview = new QLabel(this);
    fe_Preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fe_Preview->hide();

    editingFrame = new QGroupBox("Animation", this);
    forms::place(editingFrame, 0, 0, 6375, 2535);
    Frame2 = new QGroupBox("Properties", editingFrame);
    forms::place(Frame2, 120, 240, 3375, 2175);
    // Each row puts its label at 120 and its box at 1440 inside Frame2; every box starts with the
    // text "1".
    auto row = [this](const char* caption, int top, int labelWidth, QLabel*& label, forms::TextBox*& box) {
        label = forms::placeLabel(caption, Frame2, 120, top, labelWidth, 255);
        box = forms::placeTextBox(Frame2, 1440, top, 1815, 285);
        box->setText(QString("1"));
    };
    row("Frame Width:", 360, 1455, Label1, Text1);
    row("Frame Height:", 720, 1215, Label2, Text2);
    row("Frames Per Row:", 1080, 1335, Label5, Text5);
    row("Row Count:", 1440, 1455, Label3, Text3);
    row("Frame Interval:", 1800, 1335, Label4, Text4);
    // Typing a size or count takes it over at once; "Exit" reads every box again.
    auto keep = [](forms::TextBox* box, std::int16_t& target) {
        // Only a text that animationBoxNumber accepts is taken, so a half-typed or out-of-range
        // text leaves the last good number in value_. Text4 gets no handler, so the interval
        // reaches value_ only on Exit.
        box->onChange = [box, &target] {
            std::int16_t number = 0;
            if (animationBoxNumber(box->textStd(), number)) target = number;
        };
    };
    keep(Text1, value_.frameWidth);
    keep(Text2, value_.frameHeight);
    keep(Text3, value_.rowCount);
    keep(Text5, value_.framesPerRow);

    Frame3 = new QGroupBox("Image", editingFrame);
    forms::place(Frame3, 3600, 240, 2655, 2175);
    Command1 = forms::placeButton("Frame Editor", Frame3, 240, 240, 2175, 375);
    Command2 = forms::placeButton("Preview Animation", Frame3, 240, 720, 2175, 375);
    Command3 = forms::placeButton("Exit", Frame3, 240, 1200, 2175, 375);
    Label6 = forms::placeLabel("Press ESC to return to this screen.", Frame3, 120, 1800, 2535, 255);
    Label6->setAttribute(Qt::WA_TranslucentBackground);
    // Enter in a box must not press a button.
    for (QPushButton* button : {Command1, Command2, Command3}) button->setAutoDefault(false);
    forms::connectCommand(Command1, "Form3.Command1_Click", [this] { Command1_Click(); });
    forms::connectCommand(Command2, "Form3.Command2_Click", [this] { Command2_Click(); });
    forms::connectCommand(Command3, "Form3.Command3_Click", [this] { Command3_Click(); });

    // Starting places of the handles; Command1_Click moves all four again before they are shown.
    const QPoint handleAtLoad[4] = {{152, 128}, {136, 96}, {120, 80}, {128, 48}};
    for (int k = 0; k < 4; ++k) frameLine[k] = yellowBox(this);
    for (int k = 0; k < 4; ++k) {
        frame[k] = yellowBox(this);
        frame[k]->setGeometry(QRect(handleAtLoad[k], QSize(kHandleSize, kHandleSize)));
        frame[k]->installEventFilter(this);
    }
    // Every key reaches the window before its controls (Esc measures from anywhere).
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    Timer2.setInterval(500);
    Timer2.setSingleShot(true);
    // guardEvent keeps any failure of the tick from leaving through Qt's event loop; the timer
    // fires once, 500 ms after it is started.
    connect(&Timer2, &QTimer::timeout, this, [this] { forms::guardEvent("Form3.Timer2_Timer", [this] { Timer2_Timer(); }); });
    previewTimer.setInterval(1000);
    connect(&previewTimer, &QTimer::timeout, this,
            [this] { forms::guardEvent("Form3.previewTimer_Timer", [this] { previewTimer_Timer(); }); });
}

void Form3::Form_Load() {
    // The loop flag starts set, so the tail is doubled unless extractEffect reads a value ending
    // in a single ":inf".
    value_.loopFlag = true;
    showSettingsView();
    fe_Image->move(0, 0);
    // No input until the image view is fitted.
    setEnabled(false);
}

// A side below 1 becomes 1, so a preview with a frame width or height of 0 or less still gets a
// valid fixed size.
void Form3::setClientSize(int width, int height) { setFixedSize(std::max(width, 1), std::max(height, 1)); }

void Form3::showSettingsView() {
    editingFrame->show();
    setClientSize(forms::pixels(kSettingsWidthTwips), forms::pixels(kSettingsHeightTwips));
}

void Form3::loadPNGImage(const std::string& theFilename) {
    // Cleared first, so a file that cannot be read leaves a null pixmap rather than the previous
    // image.
    image_ = QPixmap();
    if (auto decoded = platform::loadImageFile(theFilename)) {
        // The QImage only wraps the decoded buffer (4 bytes per pixel, rows without padding);
        // copy() gives the pixmap its own data before that buffer goes away at the end of the
        // block.
        const QImage picture(decoded->rgba.data(), decoded->width, decoded->height, decoded->width * 4,
                             QImage::Format_RGBA8888);
        image_ = QPixmap::fromImage(picture.copy());
    }
    for (QLabel* view : {fe_Preview, fe_Image}) {
        view->setPixmap(image_);
        // With no image both views are 1 x 1.
        view->resize(image_.isNull() ? QSize(1, 1) : image_.size());
    }
}

void Form3::Timer2_Timer() {
    // A null image fits as 0 x 0, which gives 200 x 200, so the label becomes 169 x 165.
    fitted_ = fitImageView(image_.width(), image_.height());
    fe_Image->resize(fitted_.width - kViewMarginWidth, fitted_.height - kViewMarginHeight);
    setEnabled(true);
    fe_Image->hide();
    activateWindow();
    Timer2.stop();
}

void Form3::extractEffect(const std::string& theEffect) {
    value_ = readAnimationValue(theEffect);
    // frameWidth and frameHeight only place the handles in Command1_Click; measuring changes them
    // as well.
    frameWidth = value_.frameWidth;
    frameHeight = value_.frameHeight;
    const AnimationValue read = value_;  // the boxes' change handlers write back the same numbers
    Text1->setText(forms::formatInteger(read.frameWidth));
    Text2->setText(forms::formatInteger(read.frameHeight));
    Text5->setText(forms::formatInteger(read.framesPerRow));
    Text3->setText(forms::formatInteger(read.rowCount));
    // Text4 has no change handler; value_.frameInterval already holds the number that was read.
    Text4->setText(forms::formatInteger(read.frameInterval));
}

// Uses value_, which follows the boxes only through their change handlers until Exit reads them
// all again.
std::string Form3::exportEffect() const { return animationValueText(value_); }

void Form3::Command1_Click() {
    for (int k = 0; k < 4; ++k) {
        frameLine[k]->show();
        frame[k]->show();
    }
    editingFrame->hide();
    frameEditorShown_ = true;
    // For an image of at least 169 x 165 this is the image's own size.
    setClientSize(fitted_.width - kViewMarginWidth, fitted_.height - kViewMarginHeight);
    fe_Image->show();
    // The image goes below the handles and bars so that they stay visible on it.
    fe_Image->lower();
    // Only the width tells whether a frame size is known.
    const int w = frameWidth != 0 ? frameWidth : fitted_.width - kHandleInset;
    const int h = frameWidth != 0 ? frameHeight : fitted_.height - kHandleInset;
    // Handle 0 always sits at the origin; the others mark the far edges.
    frame[0]->move(0, 0);
    frame[1]->move(w, 0);
    frame[2]->move(0, h);
    frame[3]->move(w, h);
    placeBars();
}

void Form3::frame_MouseDown(int index) {
    // Only the handle that was pressed follows the mouse afterwards.
    dragging_ = true;
    pressedHandle_ = index;
}

void Form3::frame_MouseUp(int /*index*/) { dragging_ = false; }

// x and y are the pointer's position inside the handle, so adding them puts the handle's corner at
// the pointer: handle 3 at (100, 40) with the pointer at (5, 3) moves to (105, 43).
void Form3::frame_MouseMove(int index, int x, int y) {
    // Handle 0 marks the origin and never moves.
    if (index != pressedHandle_ || !dragging_ || index == 0) return;
    QWidget* handle = frame[index];
    // The move is refused when either sum is negative, even for a handle that moves along one axis
    // only.
    if (handle->x() + x < 0 || handle->y() + y < 0) return;
    switch (index) {
    // Handle 1 moves only sideways and handle 2 only down or up; each carries handle 3 along that
    // axis. Handle 3 moves freely and carries handle 1's x and handle 2's y, so the four always
    // stay a rectangle.
    case 1:
        handle->move(handle->x() + x, handle->y());
        frame[3]->move(handle->x(), frame[3]->y());
        break;
    case 2:
        handle->move(handle->x(), handle->y() + y);
        frame[3]->move(frame[3]->x(), handle->y());
        break;
    case 3:
        handle->move(handle->x() + x, handle->y() + y);
        frame[1]->move(handle->x(), frame[1]->y());
        frame[2]->move(frame[2]->x(), handle->y());
        break;
    default:
        break;
    }
    placeBars();
}

void Form3::placeBars() {
    // Handle 0 stands at the origin, so the handles' coordinates serve as lengths.
    const QPoint h0 = frame[0]->pos(), h1 = frame[1]->pos(), h2 = frame[2]->pos(), h3 = frame[3]->pos();
    // With handles at (64, 0), (0, 48) and (64, 48), the bars become 64 x 3 at the top and at y
    // 48, and 3 x 48 at x 0 and at x 64.
    frameLine[0]->setGeometry(h0.x(), h0.y(), h1.x(), kBarThickness);
    frameLine[1]->setGeometry(h0.x(), h2.y(), h3.x(), kBarThickness);
    frameLine[2]->setGeometry(h2.x(), h0.y(), kBarThickness, h2.y());
    frameLine[3]->setGeometry(h3.x(), h0.y(), kBarThickness, h3.y());
    // Handles are drawn above the bars so they can still be grabbed where they overlap.
    for (QWidget* handle : frame) handle->raise();
}

void Form3::escapeKey() {
    // Only the frame editor has handles worth measuring; from the other views Esc just comes back.
    if (frameEditorShown_) measureFrame();
    returnToSettingsView();
}

void Form3::measureFrame() {
    // The sheet size comes from imgWidth and imgHeight set by the opener, not from the loaded
    // pixmap. Handles at 0, 64 and 48 on a 256 x 96 sheet give 64 x 48 frames, 4 per row, 2 rows.
    const SheetMeasure m = measureSheet(frame[0]->x(), frame[0]->y(), frame[1]->x(), frame[2]->y(), imgWidth, imgHeight);
    frameWidth = m.frameWidth;
    // Each setText runs that box's change handler, so value_ takes the measured numbers too; the
    // interval is left as it was.
    Text1->setText(forms::formatInteger(m.frameWidth));
    Text5->setText(forms::formatInteger(m.framesPerRow));
    frameHeight = m.frameHeight;
    Text3->setText(forms::formatInteger(m.rowCount));
    Text2->setText(forms::formatInteger(m.frameHeight));
}

void Form3::returnToSettingsView() {
    // Stopped first, so no later tick moves the preview once it is hidden.
    previewTimer.stop();
    fe_Preview->hide();
    fe_Image->hide();
    // A release that never arrived while the handles were hidden cannot leave a drag running.
    dragging_ = false;
    showSettingsView();
    for (int k = 0; k < 4; ++k) {
        frame[k]->hide();
        frameLine[k]->hide();
    }
    frameEditorShown_ = false;
}

void Form3::Command2_Click() {
    editingFrame->hide();
    fe_Preview->show();
    fe_Image->hide();
    // The preview steps once a second whatever the frame interval box holds.
    previewTimer.start();
    // A window of one frame.
    setClientSize(wholePixels(leadingNumber(Text1)), wholePixels(leadingNumber(Text2)));
    // Resets the preview to the first frame before its first tick.
    preview_.start();
    fe_Preview->move(0, 0);
}

void Form3::previewTimer_Timer() {
    // The boxes are read again at each tick, unrounded, and only the resulting position is rounded
    // to whole pixels.
    preview_.tick(leadingNumber(Text5), leadingNumber(Text1), leadingNumber(Text2), leadingNumber(Text3));
    fe_Preview->move(wholePixels(preview_.imageLeft()), wholePixels(preview_.imageTop()));
}

bool Form3::readBox(forms::TextBox* box, const char* name, std::int16_t& number) {
    // On refusal the message (when a message service is set) names the box, and focus goes to that
    // box.
    if (animationBoxNumber(box->textStd(), number)) return true;
    if (messages)
        messages->show(this, QString("The %1 must be a whole number from -32768 to 32767.").arg(name));
    box->setFocus();
    return false;
}

void Form3::Command3_Click() {
    // Works on a copy, so a refused box leaves value_ untouched. The boxes are checked in this
    // order, and only the first bad one is reported.
    AnimationValue value = value_;
    if (!readBox(Text5, "frames per row", value.framesPerRow) || !readBox(Text1, "frame width", value.frameWidth) ||
        !readBox(Text2, "frame height", value.frameHeight) || !readBox(Text3, "row count", value.rowCount) ||
        !readBox(Text4, "frame interval", value.frameInterval))
        return;
    value_ = value;
    // The value text is handed over before accept closes the dialog.
    if (onExit) onExit(exportEffect());
    accept();
}

bool Form3::eventFilter(QObject* watched, QEvent* event) {
    // Esc is consumed here for every watched object, so no text box or button ever sees it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        forms::guardEvent("Form3.Form_KeyDown", [this] { escapeKey(); });
        return true;
    }
    // Mouse events on the handles are acted on but not consumed; they still go on to QDialog's
    // filter.
    for (int k = 0; k < 4; ++k) {
        if (watched != frame[k]) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            forms::guardEvent("Form3.frame_MouseDown", [this, k] { frame_MouseDown(k); });
        } else if (event->type() == QEvent::MouseButtonRelease) {
            forms::guardEvent("Form3.frame_MouseUp", [this, k] { frame_MouseUp(k); });
        } else if (event->type() == QEvent::MouseMove) {
            // The position is relative to the handle widget, as frame_MouseMove expects.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            forms::guardEvent("Form3.frame_MouseMove", [this, k, at] { frame_MouseMove(k, at.x(), at.y()); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form3::keyPressEvent(QKeyEvent* event) {
    // Esc returns to the settings view; it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        // QDialog::keyPressEvent would otherwise reject the dialog on Esc.
        forms::guardEvent("Form3.Form_KeyDown", [this] { escapeKey(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace editor
