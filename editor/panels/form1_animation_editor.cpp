// The effect panel's "Animation Editor" button and the value the animation editor hands back.

#include "editor/panels/animation_editor.h"
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"

#include "editor/panels/effect_panel_model.h"
#include "editor/panels/image_measure.h"
#include "editor/shell/effect_list.h"

namespace editor {

// Opens the animation editor on the point's current animation value and the current sprite's
// image. The editor's Exit hands its text to processAnimationValue; closePointEditors can reach
// the window through animationEditor_ and reject it.
void Form1::launchAniEditor_Click() {
    if (currentPath == 0) {
        showMessage("No path selected.");
        return;
    }
    PointRecord* point = effectPanelPoint();
    if (!point || currentEffect != kAnimationEffectIndex) return;
    // Opening stores nothing: only "Exit" gives the point a value.
    const std::string value = Module1::getEffectParam(effectIdOf(currentEffect), point->effects, true).text;
    const SpriteRecord& sprite = sprites.at(currentSprite);

    // showPointWindow sets WA_DeleteOnClose, so the window deletes itself when it closes.
    auto* editorWindow = new Form3(&mainFrm);
    editorWindow->messages = services.messages;
    editorWindow->onExit = [this](const std::string& exported) { processAnimationValue(exported); };
    editorWindow->loadPNGImage(imageFileOf(programFolder, sprite.image).string());
    editorWindow->Timer2.start();
    editorWindow->imgWidth = sprite.imageWidth;
    editorWindow->imgHeight = sprite.imageHeight;
    animationEditor_ = editorWindow;
    showPointWindow(editorWindow);
    editorWindow->extractEffect(value);
}

void Form1::processAnimationValue(const std::string& value) {
    // effectPanelPoint is null once the panel is closed or the selection has moved since it
    // opened, so an exported value is then dropped.
    PointRecord* point = effectPanelPoint();
    if (!point) return;
    // The empty fields send the text through addEffectValue's value-box rules.
    const std::string refusal =
        addEffectValue(effectCatalogue.at(kAnimationEffectIndex), effectIdOf(kAnimationEffectIndex), {}, value,
                       point->effects);
    if (!refusal.empty()) {
        showMessage(refusal);
        return;
    }
    updateEffects();
}

}  // namespace editor
