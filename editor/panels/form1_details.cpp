// The "Screensaver Details" tab: the screensaver's name, background music and colour.

#include "editor/shell/form1.h"

#include "editor/panels/sound_select_form.h"

#include "editor/forms/color_number.h"
#include "editor/forms/menu_command.h"
#include "editor/forms/number_text.h"
#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"

namespace editor {

// Builds the Properties, Background Color and Screensaver Cores groups, wires the buttons, the
// boxes' change handlers and the sound player's callbacks, and finally paints the swatch from the
// stored components.
void Form1::placeDetailsTab(QWidget* page) {
    Frame2 = new QGroupBox("Properties", page);
    forms::place(Frame2, 240, 480, 6255, 1455);
    Label1 = forms::placeLabel("Name:", Frame2, 240, 360, 2175, 255);
    dscr_Name = forms::placeTextBox(Frame2, 1680, 360, 4335, 285);
    Label2 = forms::placeLabel("Background Music:", Frame2, 240, 720, 2175, 255);
    dscr_Description = forms::placeTextBox(Frame2, 1680, 720, 4095, 285);
    Command13 = forms::placeButton("...", Frame2, 5760, 720, 285, 285);
    bg_Loop = new QCheckBox("Loop", Frame2);
    forms::place(bg_Loop, 3840, 1080, 1215, 255);
    bg_Loop->setChecked(true);
    Command14 = forms::placeButton("Preview", Frame2, 5160, 1080, 855, 255);

    Frame1 = new QGroupBox("Background Color", page);
    forms::place(Frame1, 240, 2040, 3015, 1935);
    Label3 = forms::placeLabel("Red", Frame1, 120, 360, 1095, 255);
    // Red's label spans 120 to 1215 and so reaches under Green at 720; Green is sized to its own
    // text, and Green and Blue are raised to lie on top.
    Label5 = new QLabel("Green", Frame1);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->adjustSize();
    Label5->move(forms::pixels(720), forms::pixels(360));
    Label4 = forms::placeLabel("Blue", Frame1, 1320, 360, 735, 255);
    Label5->raise();
    Label4->raise();
    dscr_Red = forms::placeTextBox(Frame1, 120, 600, 495, 285);
    dscr_Green = forms::placeTextBox(Frame1, 720, 600, 495, 285);
    dscr_Blue = forms::placeTextBox(Frame1, 1320, 600, 495, 285);
    colorDisplay = new QLabel(Frame1);
    colorDisplay->setFrameShape(QFrame::Box);
    colorDisplay->setAutoFillBackground(true);
    forms::place(colorDisplay, 2160, 360, 735, 495);
    Command1 = forms::placeButton("Choose Color", Frame1, 480, 1080, 1455, 375);

    // The list of player cores.
    Frame7 = new QGroupBox("Screensaver Cores", page);
    forms::place(Frame7, 3360, 2040, 3135, 1935);
    coreList = new forms::ListBox(Frame7);
    forms::place(coreList, 120, 240, 2895, 1575);

    forms::connectCommand(Command1, "Form1.Command1_Click", [this] { Command1_Click(); });
    forms::connectCommand(Command13, "Form1.Command13_Click", [this] { Command13_Click(); });
    forms::connectCommand(Command14, "Form1.Command14_Click", [this] { Command14_Click(); });
    sDlg.filter = SoundSelectForm::kSoundFilter;
    // Command14_Click checks soundPlayer before each use, so no player means Preview only flips
    // its caption.
    soundPlayer = services.media->create();
    // The music ended by itself, could not be played, or was stopped.
    soundPlayer->onFinished = [this] { Command14->setText("Preview"); };
    soundPlayer->onFailed = [this](const QString& message) { services.messages->show(this, message); };

    dscr_Name->onChange = [this] { dscr_Name_Change(); };
    dscr_Description->onChange = [this] { dscr_Description_Change(); };
    dscr_Red->onChange = [this] { dscr_Red_Change(); };
    dscr_Green->onChange = [this] { dscr_Green_Change(); };
    dscr_Blue->onChange = [this] { dscr_Blue_Change(); };
    showNumberWhenEditEnds(dscr_Red, [this] { return forms::formatInteger(bgRed); });
    showNumberWhenEditEnds(dscr_Green, [this] { return forms::formatInteger(bgGreen); });
    showNumberWhenEditEnds(dscr_Blue, [this] { return forms::formatInteger(bgBlue); });
    paintColorDisplay();
}

// Name and music are stored exactly as typed, with no check.
void Form1::dscr_Name_Change() { scrName = dscr_Name->textStd(); }

void Form1::dscr_Description_Change() { scrMusic = dscr_Description->textStd(); }

// A colour component outside 0 to 255 is refused; the box shows the stored one again.

void Form1::dscr_Red_Change() {
    takeBoxNumber(dscr_Red, bgRed, 0, 255);
    // The swatch is repainted from the stored components, so a refused value repaints the old
    // colour.
    paintColorDisplay();
}

void Form1::dscr_Green_Change() {
    takeBoxNumber(dscr_Green, bgGreen, 0, 255);
    paintColorDisplay();
}

void Form1::dscr_Blue_Change() {
    takeBoxNumber(dscr_Blue, bgBlue, 0, 255);
    paintColorDisplay();
}

void Form1::Command1_Click() {
    // A cancelled dialog changes nothing. The dialog opens with its last colour.
    if (!dlg2.showColor(services, this)) return;
    const long c = dlg2.color;
    // Numbers outside 0 to 0xFFFFFF are ignored and leave the boxes as they are.
    if (c < 0 || c > 0xFFFFFF) return;
    // Each box's change handler stores its component and repaints the swatch.
    dscr_Red->setText(forms::formatInteger(c % 256));
    dscr_Blue->setText(forms::formatInteger(c / 65536));
    dscr_Green->setText(forms::formatInteger((c / 256) % 256));
}

void Form1::Command13_Click() {
    // A cancelled dialog or an empty file name changes nothing; setting the box's text stores the
    // name through dscr_Description_Change.
    if (!sDlg.showOpen(services, this) || sDlg.fileName.isEmpty()) return;
    dscr_Description->setText(sDlg.fileName);
}

void Form1::Command14_Click() {
    // The button's caption is the only record of whether the music is playing.
    if (Command14->text() == "Preview") {
        // The caption first: a file that cannot be played reports its end at once.
        Command14->setText("Stop");
        if (soundPlayer) soundPlayer->play(dscr_Description->text());
        return;
    }
    if (soundPlayer) soundPlayer->stop();
    Command14->setText("Preview");
}

void Form1::paintColorDisplay() {
    // The colour number puts red in the low byte, then green, then blue: 86, 52, 18 give 86 +
    // 13312 + 1179648 = 1193046, the same layout that Command1_Click splits.
    colorDisplayValue_ = bgRed + 256L * bgGreen + 65536L * bgBlue;
    const long c = colorDisplayValue_;
    QPalette p = colorDisplay->palette();
    p.setColor(QPalette::Window, forms::qColorOf(c));
    colorDisplay->setPalette(p);
}

}  // namespace editor
