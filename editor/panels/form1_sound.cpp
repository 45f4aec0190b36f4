// The point pop-up's "Select Sound" and the sound string the sound window hands back.

#include "editor/panels/sound_select_form.h"
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"

namespace editor {

void Form1::selectSound_Click() {
    PointRecord* point = selectedPoint();
    if (!point) return;
    auto* window = new SoundSelectForm(services, &mainFrm);
    window->processSoundInput = [this](const std::string& final) { processSoundInput(final); };
    window->extractSoundProperties(point->sound);
    soundWindow_ = window;
    showPointWindow(window);
}

void Form1::processSoundInput(const std::string& final) {
    // The sound window is modal, so the selection is the one it opened on.
    if (PointRecord* point = selectedPoint()) point->sound = final;
}

}  // namespace editor
