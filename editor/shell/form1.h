#pragma once
// The editor window: it holds the open document, shows it in the tabbed properties view and
// carries the File, Edit and Help menus that replace the frame window's while it is open.
//
// Its procedures are spread over the folders of the parts that own them: the window, its
// menus, files, recent files and document views in editor/shell, the canvas painting in
// editor/canvas, the point-editing mode and the canvas commands' handlers in editor/editing,
// the handlers of the property panels in editor/panels.

#include "editor/canvas/scene_painter.h"
#include "editor/editing/form1_editing_host.h"
#include "editor/editing/point_editing.h"
#include "editor/editing/undo_stack.h"
#include "editor/forms/byte_text.h"
#include "editor/forms/common_dialog.h"
#include "editor/forms/form_services.h"
#include "editor/forms/object_array.h"
#include "editor/forms/popup_menu.h"
#include "editor/forms/list_box.h"
#include "editor/forms/tab_control.h"
#include "editor/forms/text_box.h"
#include "editor/forms/work_timer.h"
#include "editor/shell/compiler_process.h"
#include "editor/shell/core_descriptors.h"
#include "editor/shell/document_records.h"
#include "editor/shell/effect_catalogue.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class MainFrm;

class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 6960;
    static constexpr int kClientHeightTwips = 4770;
    static constexpr const char* kDefaultTextStyle = "S:12:0:False:False:False:False";

    Form1(MainFrm& frame, forms::FormServices& services, std::filesystem::path programFolder);
    ~Form1() override;

    // ---- the document ----
    std::string scrName;
    std::string scrMusic;  // the music path alone; the loop flag lives in bg_Loop
    std::int16_t bgRed = 0;
    std::int16_t bgBlue = 0;
    std::int16_t bgGreen = 0;
    SpriteList sprites;
    std::string scrFilename;      // file title; empty while unnamed
    std::string scrFullFilename;  // target of Save

    // ---- undo ----
    // Snapshots of the sprite list, newest first; emptied when another document is loaded.
    UndoStack undoStack;
    // Stores the sprite list as it is now; a command calls it after its own checks, before its
    // first change.
    void pushUndoSnapshot() { undoStack.store(sprites); }
    // "Undo" (Ctrl+Z): the newest snapshot replaces the sprites; "Nothing to undo" without one.
    // Nothing while a point's editors are open.
    void undoThing_Click();

    // ---- point editing: the canvas scene, the editing state and the view options ----
    editing::Form1EditingHost editingHost{*this};
    canvas::QtLabelMetrics labelMetrics;
    editing::PointEditing pointEditing{sprites, undoStack, editingHost, labelMetrics};
    // The selection, under the names the window's procedures use.
    std::int16_t& currentSprite = pointEditing.state.currentSprite;  // -1: the sprite list has no selection
    std::int16_t& currentPath = pointEditing.state.currentPath;
    std::int16_t& currentPoint = pointEditing.state.currentPoint;

    // ---- start-up ----
    void Form_Load();

    // ---- files ----
    // -1 when the script could not be loaded (the window is then closed), 0 otherwise.
    int loadAnimatedScreensaver(const std::string& theFilename);
    // True when the script was written.
    bool theSave_Click();
    void saveas_Click();

    // ---- player cores and Make Screensaver ----
    std::string getExtension(const std::string& theString) const;
    // "" fills coreList with the cores' display names and returns ""; any other name returns
    // the core file of the first core of that display name, or "".
    std::string loadCores(const std::string& theCoreName);
    void makeScreensaver_Click();
    // A build is running (waiting for the compiler); a second one is refused meanwhile.
    bool isBuilding() const { return building_; }
    // How long the compiler may run before the build gives up.
    std::chrono::milliseconds buildTimeLimit{std::chrono::minutes(2)};

    // ---- document views ----
    void updateSpriteList(bool updateList);
    void updatePathStuff(bool updateList);
    std::int16_t findSprite(const std::string& theName, std::int16_t theID = 0) const;
    std::int16_t findPath(const std::string& theName) const;
    // The sprite of the selected row of spr_List (0 without a selection), and the path of the
    // selected row of pathList (0 without one): the row's own record even where names repeat.
    std::int16_t selectedSprite() const;
    std::int16_t selectedPath() const;
    void parseArbitrary(const std::string& theString, forms::DocList<std::string>& returnString,
                        const std::string& splitChar, std::int16_t numElements = 0) const;

    // ---- recent files ----
    void loadRecentFiles();
    void RecentFile_Click(int index);
    void clearRecet_Click();
    void Timer3_Timer();

    // ---- menu commands that forward to the frame window or end ----
    void NAS_Click();
    void LAS_Click();
    void exit_Click();
    void realexit_Click();
    void tutorials_Click();
    void theStatus_Click();
    void Form_GotFocus();

    // ---- screensaver details panel ----
    void dscr_Name_Change();
    void dscr_Description_Change();
    void dscr_Red_Change();
    void dscr_Green_Change();
    void dscr_Blue_Change();
    void Command1_Click();   // "Choose Color"
    void Command13_Click();  // "..." beside the music box
    void Command14_Click();  // "Preview" / "Stop"

    // ---- sprite list and sprite properties ----
    void Command2_Click();  // "Add"
    void Command3_Click();  // "Remove"
    void Command4_Click();  // "<"
    void Command5_Click();  // ">"
    void shiftSprite(std::int16_t theDirection);
    void spr_List_Click();
    void spr_Name_Click();  // rename
    void spr_Description_Change();
    void spr_Speed_Change();
    void spr_ImageWidth_Change();
    void spr_ImageHeight_Change();
    void spr_Image_Change();
    void spr_Browser_Click();     // the image "..."
    void spr_ChooseFont_Click();  // the font "..." of a text sprite

    // ---- path panel ----
    void pathList_Click();
    void Command7_Click();  // "Add"
    void Command8_Click();  // "Remove"
    void Command6_Click();  // "Set As Default Path"

    // ---- point-editing mode and the canvas redraw ----
    void Command11_Click();  // "Edit Points"
    void leavePointEditingMode();
    void updateTimer_Timer();
    void Timer4_Timer();
    void escWarning_Click();
    void plotPoints(bool updateObjects, bool redrawPath, bool redrawPoint, bool nolineRedraw, bool clearInvisible);
    void setColors();
    void drawImageLines(bool firstPoint, bool currentPoint2);
    void updateOutlines();

    // ---- effect panel of the current point ----
    // The catalogue index (1 to 30) of the effect that the panel shows; the editing state's.
    std::int16_t& currentEffect = pointEditing.state.currentEffect;
    // Opens the panel for the current selection (the point pop-up's "Effects"); the canvas
    // takes no input until "Done".
    void pointEffects_Click();
    void updateEffects();
    void effectList_Click();
    void Command9_Click();   // "Add"
    void Command10_Click();  // "Remove"
    void Command12_Click();  // "Done"
    void effectParamText_Change();
    void ef_FieldText_Change(int index);
    void ef_ColorChooser_Click();
    bool effectPanelOpen() const { return effectFrame && !effectFrame->isHidden(); }
    // The effect panel, the sound window or the animation editor is open on a point (a closed
    // window may still wait to be deleted).
    bool pointEditorOpen() const {
        return effectPanelOpen() || (soundWindow_ && soundWindow_->isVisible()) ||
               (animationEditor_ && animationEditor_->isVisible());
    }
    // Closes the effect panel, the animation editor and the sound window without storing
    // anything, and gives the canvas back as "Done" does: the document is being replaced or the
    // point-editing mode left, and no edit may reach a point of another document.
    void closePointEditors();

    // ---- sound window ----
    void selectSound_Click();  // the point pop-up's "Select Sound"
    // The sound window's "Ok": the current point's sound string becomes final.
    void processSoundInput(const std::string& final);

    // ---- animation editor ----
    void launchAniEditor_Click();
    // The animation editor's "Exit": the point's "Animation" value becomes value.
    void processAnimationValue(const std::string& value);

    // ---- canvas mouse, pop-up menus and commands (each menu item's command is connected in
    //      one place: Form1::placeCanvasMenus, editor/editing/form1_canvas_menus.cpp) ----
    // Opens a canvas pop-up menu at the mouse; the chosen item's command has run when it returns.
    void popupCanvasMenu(editing::CanvasMenu menu);
    void createPoint_Click();  // "Point Here"
    void InsertPointAfter_Click();
    void InsertPointBefore_Click();
    void removePoint_Click();  // "Remove"
    void removePath_Click();
    void hidePaths_Click();
    void hidepaths_2_Click();
    void showPaths_Click();
    void showpaths_2_Click();
    void showText_Click();
    void sio_Current_Click();
    void sio_first_Click();
    void sio_None_Click();

    // ---- canvas clipboards, guidelines and keys ----
    void copyPath_Click();
    void copyPoint_Click();
    void copySprite_Click();
    void cutPath_Click();
    void cutpoint_Click();
    void cutSprite_Click();
    void pastePath_Default_Click();
    void pastePoint_Default_Click();
    void pasteSprite_Click();
    void hGuideline_click();
    void vGuideline_Click();
    void snapToGuidelines();
    void removeGuidelineAtMouse();
    // The window's own key press (the key code as editing::key names it, the modifier mask as
    // editing::modifier sums it): runs the key table's command. Keys reach it only while none
    // of the window's controls has the focus and the effect panel is closed.
    void Form_KeyDown(int KeyCode, int Shift);

    // The colour number that colorDisplay shows.
    long colorDisplayValue() const { return colorDisplayValue_; }

    // Closes the window without a question; the document is dropped. During a build the
    // compiler is stopped first and the window closes once the build has cleaned up.
    void closeWindow();
    // Asked by the window that holds this one before it closes: false during a build, which
    // is then called off and closes the window when it has ended.
    bool mayCloseWindow();
    bool isClosed() const { return closed_; }
    // Told by the window that holds this one when it closes.
    void windowClosed();

    // The menus that stand in the frame window's menu bar while this window is open.
    QList<QMenu*> menus() const { return {fileMenu, editMenu, helpMenu}; }

    // ---- controls ----
    forms::TabControl* theTab = nullptr;
    QLabel* theStatus = nullptr;
    QLabel* fontTester = nullptr;

    // "&Screensaver Details"
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    forms::TextBox* dscr_Name = nullptr;
    QLabel* Label2 = nullptr;
    forms::TextBox* dscr_Description = nullptr;
    QPushButton* Command13 = nullptr;
    QCheckBox* bg_Loop = nullptr;
    QPushButton* Command14 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    forms::TextBox* dscr_Red = nullptr;
    forms::TextBox* dscr_Green = nullptr;
    forms::TextBox* dscr_Blue = nullptr;
    QLabel* colorDisplay = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* Frame7 = nullptr;
    forms::ListBox* coreList = nullptr;

    // "Sprites"
    QWidget* spriteFrame = nullptr;
    forms::ListBox* spr_List = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label6 = nullptr;
    forms::TextBox* spr_Name = nullptr;
    QLabel* Label7 = nullptr;
    forms::TextBox* spr_Description = nullptr;
    QPushButton* spr_ChooseFont = nullptr;
    QLabel* Label8 = nullptr;
    forms::TextBox* spr_Speed = nullptr;
    QLabel* Label10 = nullptr;
    forms::TextBox* spr_PathCount = nullptr;
    QLabel* Label9 = nullptr;
    forms::TextBox* spr_Image = nullptr;
    QPushButton* spr_Browser = nullptr;
    QLabel* Label11 = nullptr;
    forms::TextBox* spr_ImageHeight = nullptr;
    QLabel* Label12 = nullptr;
    forms::TextBox* spr_ImageWidth = nullptr;
    forms::TextBox* spr_ID = nullptr;

    // "Paths"
    QWidget* Frame4 = nullptr;
    forms::ListBox* pathList = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command6 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label13 = nullptr;
    forms::TextBox* paths_Name = nullptr;
    QLabel* Label14 = nullptr;
    forms::ListBox* pointList = nullptr;
    QPushButton* Command11 = nullptr;

    // The point-editing mode
    QLabel* escWarning = nullptr;  // "Press the escape (ESC) key ..."

    // Effect panel
    QGroupBox* effectFrame = nullptr;
    forms::ListBox* effectList = nullptr;
    QLabel* effectName = nullptr;
    QLabel* effectParameter = nullptr;
    forms::TextBox* effectParamText = nullptr;
    QPushButton* ef_ColorChooser = nullptr;
    QPushButton* launchAniEditor = nullptr;
    QWidget* ef_ParamFrame = nullptr;
    std::array<QLabel*, 4> ef_Field{};
    std::array<forms::TextBox*, 8> ef_FieldText{};
    QCheckBox* effectUsed = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command12 = nullptr;

    // ---- menus ----
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* NASItem = nullptr;
    QAction* LASItem = nullptr;
    QAction* makeScreensaverItem = nullptr;  // File > "Make Screensaver" (Ctrl+M)
    QAction* theSaveItem = nullptr;
    QAction* saveasItem = nullptr;
    QAction* exitItem = nullptr;  // "Close Window"
    QAction* clearRecetItem = nullptr;
    std::array<QAction*, 5> RecentFile{};
    QAction* realexitItem = nullptr;
    QAction* undoItem = nullptr;
    QAction* tutorialsItem = nullptr;

    // The canvas pop-up menus, never on the menu bar: the canvas menu of an empty spot and the
    // point menu. Items are found by name (defaultOptions.item("createPoint")).
    forms::PopupMenu defaultOptions;
    forms::PopupMenu pointOptions;

    // ---- invisible controls ----
    forms::CommonDialog dlg2;  // Save, Save As (and the build's target); the colour dialog
    forms::CommonDialog sDlg;  // the music file
    forms::CommonDialog dlg;   // the image file
    forms::CommonDialog dlg3;  // the font of a text sprite
    // Plays the music for "Preview"; tells when it has ended or stopped.
    std::unique_ptr<forms::MediaPreview> soundPlayer;
    QTimer Timer3;             // 5000 ms: re-reads the recent files after a change
    // 1 ms, enabled exactly while the point-editing mode is on; ticks while a redraw waits.
    forms::WorkTimer updateTimer;
    // 1 ms, always enabled; ticks while the selection marker is out of place.
    forms::WorkTimer Timer4;
    FileListing coreLoader;    // the program folder's files, listed when the window loads

    // The canvas objects, under the names of the window's control arrays (element 0 of each
    // the hidden template).
    forms::ObjectArray<canvas::CanvasShape>& aPoint = pointEditing.scene.aPoint;
    forms::ObjectArray<canvas::CanvasLine>& aLine = pointEditing.scene.aLine;
    forms::ObjectArray<canvas::CanvasLabel>& aLabel = pointEditing.scene.aLabel;
    forms::ObjectArray<canvas::CanvasLine>& imageLine = pointEditing.scene.imageLine;  // the outline's edges
    forms::ObjectArray<canvas::CanvasLine>& guideLine = pointEditing.scene.guideLine;
    canvas::CanvasShape& pointSelector = pointEditing.scene.pointSelector;

    // The point effects, entries 1 to 30 (effect code + 1).
    EffectCatalogue effectCatalogue;

    MainFrm& mainFrm;
    forms::FormServices& services;
    const std::filesystem::path programFolder;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildMenus();
    void placeCanvasControls();
    void placeCanvasMenus();
    // The menus' shown, enabled and checked states from the editing core.
    void syncCanvasMenus();
    void placeStatusLabel();
    void placeDetailsTab(QWidget* page);
    void placeSpritesTab(QWidget* page);
    void placeSpriteProperties(QWidget* frame);
    void placePathsTab(QWidget* page);
    void placeEffectPanel();
    void fillEffectList();
    // A live edit of the effect panel was refused: the message, and the boxes show the point's
    // value again.
    void refuseEffectEdit(const std::string& refusal);
    // At the end of an edit of the panel's boxes: they show the value the point carries.
    void showStoredEffect();
    // The point that the effect panel edits: the selection it opened on, while that names an
    // existing point; nullptr otherwise.
    PointRecord* effectPanelPoint();
    // The point of the current selection, or nullptr when it names none.
    PointRecord* selectedPoint();
    // The canvas takes no input while the panel is open; one switch for both ways.
    void pauseCanvasForPanel(bool paused);
    // Shows the sound window or the animation editor: the editor window hides until it closes
    // and then has the keys again; the window is deleted when it closes.
    void showPointWindow(QDialog* window);
    void paintColorDisplay();
    // Stores the leading number of a box's text, rounded, in field when it lies in low..high.
    // Another value is refused with a message and the box shows the field again; the value
    // that the field already holds (as a loaded script gave it) is kept without a word.
    // True when the field holds the box's value.
    bool takeBoxNumber(forms::TextBox* box, std::int16_t& field, int low, int high);
    // When an edit of the box ends, it shows the number the document holds: the text that
    // `stored` gives (nothing when it gives "").
    void showNumberWhenEditEnds(forms::TextBox* box, std::function<std::string()> stored);
    // The base name itself, or base "_" k for the first k that no sprite has.
    std::string uniqueSpriteName(const std::string& base) const;
    // The same among the paths of the current sprite.
    std::string uniquePathName(const std::string& base) const;
    // The sprite property boxes and buttons, which follow the sprite list's selection.
    std::vector<QWidget*> spritePropertyControls() const;
    void followSpriteSelection();
    void blankSpriteProperties();
    // Puts the image's size into the size boxes, or says it cannot be read and keeps them.
    void measureImageSize(const std::string& file);
    // The text-sprite rule of the image box (after the image was stored).
    void applyTextSpriteRule();
    // The music value that a script carries: scrMusic, "|" and the Loop box (1 or 0).
    std::string musicValue() const;
    // A message box unless the document can be written; true when it can.
    bool scriptValuesWritable();
    void showMessage(const std::string& text);
    // The build after the save: the messages to show, none when the build ended quietly.
    std::vector<std::string> makeScreensaver();
    // `pictures`: the show's pictures, as its sprites name them.
    std::vector<std::string> compileScreensaver(const std::filesystem::path& script,
                                                const std::filesystem::path& target, const std::string& coreName,
                                                const std::vector<std::string>& pictures);

    long colorDisplayValue_ = 0;
    QTimer spritePropertiesBlank_;  // empties the sprite boxes once no sprite is selected
    // Effect panel: the selection it works on, a refresh in progress (its box texts are shown,
    // not typed), and where the colour chooser was left.
    std::array<std::int16_t, 3> effectPanelSelection_{};
    bool refreshingEffects_ = false;
    long lastEffectColor_ = 0;
    QPointer<QDialog> soundWindow_;
    QPointer<QDialog> animationEditor_;
    bool closed_ = false;
    bool building_ = false;
    bool closeAfterBuild_ = false;
    std::shared_ptr<CompilerStop> buildStop_;  // set while a build runs
};

// Document bytes as the controls show them.
inline QString qs(const std::string& text) { return forms::textFromBytes(text); }

}  // namespace editor
