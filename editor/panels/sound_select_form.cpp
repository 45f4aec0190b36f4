/*
 * Builds the sound window's controls in the constructor and fills them from a stored sound string
 * through extractSoundProperties. On "Ok" the three boxes are checked with soundSettingsRefusal
 * and turned into a sound string by soundStringOf. That string is kept in finalSoundString and
 * handed to processSoundInput, if one is set, before the dialog accepts. Previews play through a
 * media player made by the services, and the button's caption switches between "Preview" and
 * "Stop". Both done and the destructor stop the player.
 */
#include "editor/panels/sound_select_form.h"

#include "editor/panels/sound_string.h"

#include "editor/forms/menu_command.h"
#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"

namespace editor {

namespace {

// The window's client area, in twips: the controls with a margin below the buttons.
constexpr int kClientWidthTwips = 4410;
constexpr int kClientHeightTwips = 1695;

}  // namespace

SoundSelectForm::SoundSelectForm(forms::FormServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle("Select Sound");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    setFont(font);
    // The twip constants are converted to pixels for a fixed size, so the window cannot be
    // resized.
    setFixedSize(forms::pixels(kClientWidthTwips), forms::pixels(kClientHeightTwips));

    Label1 = forms::placeLabel("Sound File:", this, 120, 120, 3255, 255);
    Text1 = forms::placeTextBox(this, 480, 360, 3615, 285);
    Command1 = forms::placeButton("...", this, 4080, 360, 285, 285);
    Check1 = new QCheckBox("Loop to", this);
    forms::place(Check1, 120, 720, 1455, 255);
    Text2 = forms::placeTextBox(this, 1080, 720, 3015, 285);
    // The loop box starts with kEndlessLoopText until extractSoundProperties replaces it with the
    // stored value.
    Text2->setText(QString(kEndlessLoopText));
    Command3 = forms::placeButton("Preview", this, 1080, 1080, 1215, 495);
    Command2 = forms::placeButton("Ok", this, 2400, 1080, 1215, 495);

    // Enter in a box must not press a button.
    for (QPushButton* button : {Command1, Command3, Command2}) button->setAutoDefault(false);
    forms::connectCommand(Command1, "soundSelectForm.Command1_Click", [this] { Command1_Click(); });
    forms::connectCommand(Command3, "soundSelectForm.Command3_Click", [this] { Command3_Click(); });
    forms::connectCommand(Command2, "soundSelectForm.Command2_Click", [this] { Command2_Click(); });

    soundPlayer = services_.media->create();
    // A preview that ends by itself or fails gives the button its first caption back.
    soundPlayer->onFinished = [this] { Command3->setText("Preview"); };
    soundPlayer->onFailed = [this](const QString& message) { services_.messages->show(this, message); };
    Form_Load();
}

// The callbacks are cleared before stopping, so a finish or failure raised by stop cannot reach
// this window's button or message box while it is being destroyed.
SoundSelectForm::~SoundSelectForm() {
    if (soundPlayer) {
        soundPlayer->onFinished = nullptr;
        soundPlayer->onFailed = nullptr;
        soundPlayer->stop();
    }
}

void SoundSelectForm::Form_Load() { dlg.filter = kSoundFilter; }

void SoundSelectForm::extractSoundProperties(const std::string& theSoundThing) {
    const SoundSettings settings = readSoundString(theSoundThing);
    Text1->setText(settings.file);
    Check1->setChecked(settings.loop);
    Text2->setText(settings.loopText);
}

void SoundSelectForm::Command1_Click() {
    // A cancelled dialog keeps the file the box names.
    if (dlg.showOpen(services_, this)) Text1->setText(dlg.fileName);
}

// The caption holds the preview's state: "Preview" means nothing is playing, so a click plays the
// file named in Text1; otherwise the click stops it.
void SoundSelectForm::Command3_Click() {
    if (Command3->text() == "Preview") {
        Command3->setText("Stop");
        soundPlayer->play(Text1->text());
        return;
    }
    Command3->setText("Preview");
    soundPlayer->stop();
}

// A non-empty refusal is shown and the window stays open with its boxes as typed.
void SoundSelectForm::Command2_Click() {
    const SoundSettings settings{Text1->textStd(), Check1->isChecked(), Text2->textStd()};
    if (const std::string refusal = soundSettingsRefusal(settings); !refusal.empty()) {
        services_.messages->show(this, QString::fromStdString(refusal));
        return;
    }
    finalSoundString = soundStringOf(settings);
    if (processSoundInput) processSoundInput(finalSoundString);
    accept();
}

// Ok's accept and the close box's reject both end here, so playback stops either way.
void SoundSelectForm::done(int result) {
    // Nothing plays on once the window is gone.
    soundPlayer->stop();
    QDialog::done(result);
}

}  // namespace editor
