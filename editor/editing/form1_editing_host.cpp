#include "editor/editing/form1_editing_host.h"

#include "editor/forms/font_check.h"
#include "editor/forms/form_window.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"
#include "editor/shell/form1.h"

namespace editing {

namespace {

// The canvas: the 1024 x 768 frame of the points, all of it reachable.
constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 768;

void resizeClientArea(editor::Form1& form, int width, int height) {
    form.setFixedSize(width, height);
    if (auto* window = qobject_cast<forms::FormWindow*>(form.parentWidget())) window->fitToContent();
}

// The layer of the canvas's own controls (the hint), shown with the canvas alone.
QWidget& canvasLayer(editor::Form1& form) { return *form.escWarning->parentWidget(); }

}  // namespace

void Form1EditingHost::message(const std::string& text) { form_.services.messages->show(&form_, editor::qs(text)); }

bool Form1EditingHost::askYesNo(const std::string& text) {
    return form_.services.questions->askYesNo(&form_, editor::qs(text));
}

void Form1EditingHost::popupMenu(CanvasMenu menu) { form_.popupCanvasMenu(menu); }

void Form1EditingHost::updateSpriteList(bool updateList) { form_.updateSpriteList(updateList); }

void Form1EditingHost::updatePathStuff(bool updateList) { form_.updatePathStuff(updateList); }

bool Form1EditingHost::testFont(const std::string& fontName) {
    try {
        forms::requireInstalledFont(fontName);
    } catch (const forms::RuntimeError& e) {
        if (e.kind() == forms::ErrorKind::InvalidProperty) return false;
        throw;
    }
    form_.fontTester->setFont(QFont(editor::qs(fontName)));
    return true;
}

void Form1EditingHost::showEscWarning() { form_.escWarning->show(); }

void Form1EditingHost::showCanvasLayout() {
    form_.theStatus->hide();
    form_.theTab->hide();
    canvasLayer(form_).show();
    resizeClientArea(form_, kCanvasWidth, kCanvasHeight);
    // Keys reach the window's own key events only while none of its controls has the focus:
    // the canvas takes it, and takes it back when clicked.
    form_.setFocusPolicy(Qt::ClickFocus);
    form_.setFocus();
}

void Form1EditingHost::showPropertiesLayout() {
    canvasLayer(form_).hide();
    form_.theStatus->show();
    form_.theTab->show();
    // The properties view's controls hold the focus; the window itself takes none. Refusing
    // the focus does not give it up: the tabs take it, so the canvas keys are gone with the canvas.
    form_.setFocusPolicy(Qt::NoFocus);
    form_.theTab->setFocus(Qt::OtherFocusReason);
    resizeClientArea(form_, forms::pixels(editor::Form1::kClientWidthTwips),
                     forms::pixels(editor::Form1::kClientHeightTwips));
}

bool Form1EditingHost::tabsVisible() const { return !form_.theTab->isHidden(); }

bool Form1EditingHost::updateTimerEnabled() const { return form_.updateTimer.isActive(); }

void Form1EditingHost::setUpdateTimerEnabled(bool enabled) {
    if (enabled) form_.updateTimer.start();
    else form_.updateTimer.stop();
}

int Form1EditingHost::scaleWidth() const { return form_.width(); }

int Form1EditingHost::scaleHeight() const { return form_.height(); }

}  // namespace editing
