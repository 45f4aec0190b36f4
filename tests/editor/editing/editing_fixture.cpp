/*
 * Drives editing::PointEditing without a window: ScriptedHost records each question and opened
 * menu and answers from queues, and Session wires that host to its editor, draws the canvas once
 * in point-editing mode and turns clicks into mouseMove, mouseDown and mouseUp calls.
 */
#include "editing_fixture.h"

#include "editor/editing/canvas_mouse.h"

#include <utility>

namespace editing_test {

bool ScriptedHost::askYesNo(const std::string& text) {
    questions.push_back(text);
    // An empty answer queue answers No, so an unscripted question declines.
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedHost::popupMenu(editing::CanvasMenu menu) {
    // The menu state, view and selection are copied at opening, before any chosen command can
    // change them.
    menus.push_back({menu, e->menus, e->view, e->state.selection()});
    if (menuChoices.empty()) return;
    // The front entry is popped even when its function is empty, which counts as a dismissal.
    std::function<void()> choice = std::move(menuChoices.front());
    menuChoices.pop_front();
    if (choice) choice();
}

void ScriptedHost::updateSpriteList(bool) {
    ++spriteListRefills;
    e->state.currentSprite = -1;
    e->state.currentPath = 0;
}

Session::Session(editor::SpriteList document) : sprites(std::move(document)) {
    // Set first: popupMenu reads host.e as soon as a press opens a menu.
    host.e = &e;
    e.scene.loadImageLines();
    editing::enterPointEditingMode(e);
    tick();
}

void Session::moveTo(float x, float y) { editing::mouseMove(e, x, y); }

void Session::press(bool right) { editing::mouseDown(e, right); }

void Session::release() { editing::mouseUp(e); }

void Session::click(float x, float y) {
    moveTo(x, y);
    press();
    release();
}

void Session::rightClick(float x, float y, std::function<void()> choice) {
    moveTo(x, y);
    // Queued before the press, because popupMenu takes the next choice from this queue when the
    // right press opens the menu.
    host.menuChoices.push_back(std::move(choice));
    press(true);
    release();
}

void Session::tick() {
    editing::updateTimerTick(e);
    editing::placeSelectionMarker(e);
}

void Session::select(int sprite, int path, int point) {
    // Each value is narrowed to std::int16_t.
    e.state.currentSprite = static_cast<std::int16_t>(sprite);
    e.state.currentPath = static_cast<std::int16_t>(path);
    e.state.currentPoint = static_cast<std::int16_t>(point);
}

editor::PointRecord& Session::point(int sprite, int path, int point) {
    return sprites.at(sprite).paths.at(path).points.at(point);
}

std::vector<int> Session::selection() const {
    return {e.state.currentSprite, e.state.currentPath, e.state.currentPoint};
}

}  // namespace editing_test
