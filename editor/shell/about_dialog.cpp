/*
 * Builds the About window: a title, two link-styled labels carrying the build's maker and
 * installer addresses, and an Ok button. Label clicks reach the window through its event filter
 * and open the address through the shell service. Ok calls the hideWindow callback, which the
 * holder sets. Each handler runs inside forms::guardEvent under its own name.
 */
#include "editor/shell/about_dialog.h"

#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include <QEvent>
#include <QMouseEvent>

namespace editor {

const char* const AboutDialog::kMakerAddress = BREL_EDITOR_MAKER_URL;
const char* const AboutDialog::kInstallerAddress = BREL_EDITOR_INSTALLER_URL;

namespace {

// Makes a label look like a web link: blue, underlined, centred, with a pointing-hand cursor. The
// click itself is caught by the dialog's event filter.
QLabel* linkLabel(const QString& address, QWidget* parent) {
    auto* label = new QLabel(address, parent);
    QFont font("MS Sans Serif");
    font.setPointSize(12);
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet("color: #0000FF;");
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(forms::FormServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    Label1 = new QLabel("Brel Screensaver Editor v1.0", this);
    QFont title("MS Sans Serif");
    title.setPointSize(18);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label1->setWordWrap(true);
    forms::place(Label1, 120, 120, 4335, 855);

    Label5 = linkLabel(kMakerAddress, this);
    forms::place(Label5, 120, 1080, 4335, 375);
    Label4 = linkLabel(kInstallerAddress, this);
    forms::place(Label4, 120, 1560, 4335, 375);
    // QLabel emits no click signal, so the dialog watches both labels' events itself.
    Label5->installEventFilter(this);
    Label4->installEventFilter(this);

    Command1 = new QPushButton("&Ok", this);
    QFont buttonFont("MS Sans Serif");
    buttonFont.setPointSize(12);
    Command1->setFont(buttonFont);
    forms::place(Command1, 1560, 2160, 1335, 495);
    connect(Command1, &QPushButton::clicked, this,
            [this] { forms::guardEvent("aboutDialog.Command1_Click", [this] { Command1_Click(); }); });
}

void AboutDialog::Command1_Click() {
    // Does nothing while no holder has set hideWindow.
    if (hideWindow) hideWindow();
}

void AboutDialog::Label5_Click() { services_.shell->open(kMakerAddress, {}); }

void AboutDialog::Label4_Click() { services_.shell->open(kInstallerAddress, {}); }

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label5) forms::guardEvent("aboutDialog.Label5_Click", [this] { Label5_Click(); });
        if (watched == Label4) forms::guardEvent("aboutDialog.Label4_Click", [this] { Label4_Click(); });
    }
    // The base result, false for a plain QWidget, lets the release reach the label as usual
    // instead of being swallowed here.
    return QWidget::eventFilter(watched, event);
}

}  // namespace editor
