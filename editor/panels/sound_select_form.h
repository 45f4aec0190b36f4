#pragma once
// The sound window: the file a point plays, whether and how often it repeats, a preview, and
// "Ok", which hands the sound string to the editor window. Its close box leaves without storing
// anything. It is modal: the editor waits until it closes.

#include "editor/forms/common_dialog.h"
#include "editor/forms/form_services.h"
#include "editor/forms/media_preview.h"
#include "editor/forms/text_box.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>

namespace editor {

class SoundSelectForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSoundFilter = "Sound Files (*.wav)(*.mp3) |*.wav;*.mp3|";

    SoundSelectForm(forms::FormServices& services, QWidget* parent = nullptr);
    ~SoundSelectForm() override;

    // "Ok" hands the sound string here (the editor window stores it in the current point).
    std::function<void(const std::string&)> processSoundInput;
    // The sound string built by "Ok".
    std::string finalSoundString;

    void Form_Load();
    // Fills the boxes from a stored sound string.
    void extractSoundProperties(const std::string& theSoundThing);
    void Command1_Click();  // "..."
    void Command3_Click();  // "Preview" / "Stop"
    void Command2_Click();  // "Ok"

    QLabel* Label1 = nullptr;
    forms::TextBox* Text1 = nullptr;  // the sound file
    QPushButton* Command1 = nullptr;
    QCheckBox* Check1 = nullptr;      // "Loop to"
    forms::TextBox* Text2 = nullptr;  // the loop count
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    std::unique_ptr<forms::MediaPreview> soundPlayer;
    forms::CommonDialog dlg;

    void done(int result) override;

private:
    forms::FormServices& services_;
};

}  // namespace editor
