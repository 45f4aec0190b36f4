// The effect panel of a point: the effect catalogue in a list, the chosen effect's value in a
// box or in fields, "Add", "Remove" and "Done". It lies over the canvas, which takes no input
// while the panel is open.

#include "editor/shell/effect_list.h"
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"

#include "editor/panels/effect_panel_model.h"

#include "editor/forms/menu_command.h"
#include "editor/forms/number_text.h"
#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>

namespace editor {

namespace {

QFont panelFont(double points) {
    QFont font("MS Sans Serif");
    font.setPointSizeF(points);
    return font;
}

}  // namespace

void Form1::placeEffectPanel() {
    effectFrame = new QGroupBox(this);
    effectFrame->setFixedSize(forms::pixels(7935), forms::pixels(3135));
    effectFrame->setAutoFillBackground(true);
    QPalette menuColour = effectFrame->palette();
    menuColour.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    effectFrame->setPalette(menuColour);

    effectList = new forms::ListBox(effectFrame);
    forms::place(effectList, 120, 240, 2895, 2730);
    effectList->setSortingEnabled(true);
    effectList->setFont(panelFont(12));

    effectName = new QLabel("The Effect", effectFrame);
    forms::place(effectName, 3240, 120, 3375, 495);
    effectName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    effectName->setFont(panelFont(13.5));

    effectParameter = new QLabel("Parameter(s):", effectFrame);
    effectParameter->setFont(panelFont(12));
    effectParameter->move(forms::pixels(3120), forms::pixels(840));
    effectParameter->adjustSize();

    effectParamText = forms::placeTextBox(effectFrame, 3120, 1200, 4695, 375);
    effectParamText->setFont(panelFont(12));
    ef_ColorChooser = forms::placeButton("Color Chooser", effectFrame, 3120, 1200, 4695, 375);
    ef_ColorChooser->hide();
    launchAniEditor = forms::placeButton("Animation Editor", effectFrame, 3120, 1200, 4695, 375);
    launchAniEditor->hide();

    // The fields lie over the prompt and the value box while they show.
    ef_ParamFrame = new QWidget(effectFrame);
    forms::place(ef_ParamFrame, 3120, 480, 4695, 1575);
    ef_ParamFrame->setAutoFillBackground(true);
    ef_ParamFrame->setPalette(menuColour);
    ef_ParamFrame->hide();
    for (int k = 0; k < 4; ++k) {
        ef_Field[k] = forms::placeLabel("Label15", ef_ParamFrame, 120, 120 + 360 * k, 1455, 255);
        ef_Field[k]->hide();
    }
    for (int k = 0; k < 8; ++k) {
        const int left = k < 4 ? 1440 : (k < 7 ? 3120 : 3240);
        const int top = 120 + 360 * (k % 4);
        const int width = k < 4 ? 1575 : 1455;
        ef_FieldText[k] = forms::placeTextBox(ef_ParamFrame, left, top, width, 285);
        ef_FieldText[k]->setText(QString("0"));
        ef_FieldText[k]->hide();
        ef_FieldText[k]->onChange = [this, k] { ef_FieldText_Change(k); };
        ef_FieldText[k]->onEditEnd = [this] { showStoredEffect(); };
    }

    effectUsed = new QCheckBox("In Use", effectFrame);
    forms::place(effectUsed, 3480, 2040, 1095, 375);
    effectUsed->setFont(panelFont(12));
    Command9 = forms::placeButton("Add", effectFrame, 3720, 2400, 1335, 495);
    Command10 = forms::placeButton("Remove", effectFrame, 5040, 2400, 1335, 495);
    Command12 = forms::placeButton("Done", effectFrame, 6360, 2400, 975, 495);
    for (QPushButton* button : {Command9, Command10, Command12}) button->setFont(panelFont(12));
    ef_ColorChooser->raise();
    launchAniEditor->raise();
    ef_ParamFrame->raise();

    effectList->onClick = [this] { effectList_Click(); };
    effectParamText->onChange = [this] { effectParamText_Change(); };
    effectParamText->onEditEnd = [this] { showStoredEffect(); };
    forms::connectCommand(Command9, "Form1.Command9_Click", [this] { Command9_Click(); });
    forms::connectCommand(Command10, "Form1.Command10_Click", [this] { Command10_Click(); });
    forms::connectCommand(Command12, "Form1.Command12_Click", [this] { Command12_Click(); });
    forms::connectCommand(ef_ColorChooser, "Form1.ef_ColorChooser_Click", [this] { ef_ColorChooser_Click(); });
    forms::connectCommand(launchAniEditor, "Form1.launchAniEditor_Click", [this] { launchAniEditor_Click(); });
    effectFrame->hide();
}

PointRecord* Form1::selectedPoint() {
    if (currentSprite < 1 || currentPath < 1 || currentPoint < 1) return nullptr;
    PointRecord* point = nullptr;
    forms::resumeNext([&] { point = &sprites.at(currentSprite).paths.at(currentPath).points.at(currentPoint); });
    return point;
}

PointRecord* Form1::effectPanelPoint() {
    if (!effectPanelOpen()) return nullptr;
    if (effectPanelSelection_ != std::array<std::int16_t, 3>{currentSprite, currentPath, currentPoint}) return nullptr;
    return selectedPoint();
}

void Form1::pauseCanvasForPanel(bool paused) {
    // The point-editing mode's canvas input and deferred redraws wait while the panel is open.
    editingHost.setUpdateTimerEnabled(!paused);
}

void Form1::pointEffects_Click() {
    if (!selectedPoint()) return;
    effectPanelSelection_ = {currentSprite, currentPath, currentPoint};
    currentEffect = 1;
    effectFrame->show();
    effectFrame->raise();
    fillEffectList();
    updateEffects();
}

void Form1::fillEffectList() {
    effectList->clearList();
    for (const EffectDescriptor& entry : effectCatalogue)
        if (!entry.name.empty()) effectList->addItem(entry.name);
    // The first name in the sorted list is shown first.
    if (effectList->listCount() > 0) effectList->setListIndex(0);
}

void Form1::effectList_Click() {
    const std::string chosen = effectList->textStd();
    for (int i = 1; i <= effectCatalogue.count(); ++i)
        if (effectCatalogue.at(i).name == chosen) currentEffect = static_cast<std::int16_t>(i);
    updateEffects();
}

void Form1::updateEffects() {
    if (!effectPanelOpen()) return;
    PointRecord* point = effectPanelPoint();
    if (!point) {
        // The point is gone: nothing to show or change.
        Command12_Click();
        return;
    }
    pauseCanvasForPanel(true);
    effectFrame->move(width() / 2 - 200, height() / 2 - 200);

    const EffectPanelView view = effectPanelView(effectCatalogue.at(currentEffect), currentEffect, point->effects);
    // The boxes show the point's value; showing it stores nothing.
    {
        const QScopedValueRollback<bool> refreshing(refreshingEffects_, true);
        effectName->setText(qs(view.name));
        effectParameter->setText(qs(view.prompt));
        effectParameter->adjustSize();
        if (view.showFields) {
            for (int k = 0; k < 8; ++k) {
                ef_FieldText[k]->setText(qs(view.fieldTexts[k]));
                ef_FieldText[k]->setVisible(view.fieldShown[k]);
            }
            for (int k = 0; k < 4; ++k) {
                ef_Field[k]->setText(qs(view.labelCaptions[k]));
                ef_Field[k]->setVisible(view.labelShown[k]);
            }
        } else {
            effectParamText->setText(qs(view.valueText));
            for (forms::TextBox* box : ef_FieldText) box->hide();
            for (QLabel* label : ef_Field) label->hide();
        }
    }
    effectUsed->setChecked(view.inUse);
    launchAniEditor->setVisible(view.showAnimationEditor);
    ef_ColorChooser->setVisible(view.showColorChooser);
    ef_ParamFrame->setVisible(view.showFields);
}

void Form1::Command9_Click() {
    PointRecord* point = effectPanelPoint();
    if (!point) return;
    EffectFields fields;
    for (int k = 0; k < 8; ++k) fields[k] = ef_FieldText[k]->textStd();
    const std::string refusal = addEffectValue(effectCatalogue.at(currentEffect), effectIdOf(currentEffect), fields,
                                               effectParamText->textStd(), point->effects);
    if (!refusal.empty()) {
        showMessage(refusal);
        return;
    }
    updateEffects();
}

void Form1::effectParamText_Change() {
    if (refreshingEffects_) return;
    PointRecord* point = effectPanelPoint();
    if (!point) return;
    const std::string refusal = editEffectValue(effectIdOf(currentEffect), effectParamText->textStd(), point->effects);
    if (!refusal.empty()) refuseEffectEdit(refusal);
}

void Form1::ef_FieldText_Change(int /*index*/) {
    if (refreshingEffects_) return;
    PointRecord* point = effectPanelPoint();
    if (!point) return;
    EffectFields fields;
    for (int k = 0; k < 8; ++k) fields[k] = ef_FieldText[k]->textStd();
    const std::string refusal =
        editEffectFields(effectCatalogue.at(currentEffect), effectIdOf(currentEffect), fields, point->effects);
    if (!refusal.empty()) refuseEffectEdit(refusal);
}

void Form1::refuseEffectEdit(const std::string& refusal) {
    showMessage(refusal);
    // The refused text is gone at once, so that the next key is not refused and said again:
    // the boxes show the value the point kept.
    updateEffects();
}

void Form1::showStoredEffect() {
    // Only a value the point carries is shown again: without one the boxes hold what "Add" is
    // to store.
    PointRecord* point = effectPanelPoint();
    if (point && Module1::findEffect(effectIdOf(currentEffect), point->effects) > 0) updateEffects();
}

void Form1::ef_ColorChooser_Click() {
    PointRecord* point = effectPanelPoint();
    if (!point) return;
    const long start = colorChooserStart(effectIdOf(currentEffect), point->effects, lastEffectColor_);
    const std::optional<long> chosen = services.colors->choose(this, start);
    // A cancelled dialog leaves the box and the point as they were.
    if (!chosen) return;
    lastEffectColor_ = *chosen;
    effectParamText->setText(forms::formatInteger(*chosen));
}

void Form1::Command10_Click() {
    PointRecord* point = effectPanelPoint();
    if (!point) return;
    removeEffectValue(effectIdOf(currentEffect), point->effects);
    updateEffects();
}

void Form1::Command12_Click() {
    effectFrame->hide();
    pauseCanvasForPanel(false);
    // The canvas keys reach the window again.
    setFocus();
}

void Form1::showPointWindow(QDialog* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The editor window is hidden while the window is open, and takes the keys again after.
    QPointer<QWidget> editorWindow = parentWidget();
    connect(window, &QDialog::finished, this, [this, editorWindow] {
        if (editorWindow) editorWindow->show();
        mainFrm.activateWindow();
        if (effectPanelOpen()) launchAniEditor->setFocus();
        else setFocus();
    });
    window->show();
    if (editorWindow) editorWindow->hide();
}

void Form1::closePointEditors() {
    const bool panelWasOpen = effectPanelOpen();
    effectFrame->hide();
    effectPanelSelection_ = {};
    // The child windows close without storing: their close is the close box's.
    if (soundWindow_) soundWindow_->reject();
    if (animationEditor_) animationEditor_->reject();
    // The panel paused the canvas; closed any other way than by "Done" it gives the canvas
    // back all the same, or the canvas would stay deaf to the document that comes next.
    if (panelWasOpen) {
        pauseCanvasForPanel(false);
        setFocus();
    }
}

}  // namespace editor
