#pragma once
// The frame window: a multiple-document frame that holds the editor window, the welcome
// window and the About window, owns the recent-files list and carries the File and Help menus
// while no editor window is open.

#include "editor/forms/common_dialog.h"
#include "editor/forms/form_services.h"
#include "editor/forms/form_window.h"
#include "editor/forms/frame_area.h"
#include "editor/shell/recent_files_list.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace editor {

class Form1;
class Form2;
class AboutDialog;
class HelpWindow;

class MainFrm : public QMainWindow {
    Q_OBJECT
public:
    MainFrm(forms::FormServices& services, std::filesystem::path programFolder);
    ~MainFrm() override;

    // Start-up: welcome window, caption, recent files.
    void MDIForm_Load();

    // Opens the editor window when it is not open (its start-up runs) and returns it.
    Form1* openEditorWindow();
    // The open editor window, or nullptr.
    Form1* editorWindow() const;

    // ---- commands ----
    void NAS_Click();
    void LAS_Click();
    void exit_Click();
    void about_Click();
    void tutorials_Click();
    void clearrecent_Click();
    void RecentFile_Click(int index);
    void Timer1_Timer();

    // ---- recent files ----
    void readRecentFiles();
    void saveRecentFiles();
    void addRecentFile(const std::string& theFile, const std::string& fileTitle);
    void flagRecentFilesChanged();
    // The list that the items show; each item k opens the path of entry k + 1.
    const RecentFilesList& recentFiles() const { return recent_; }

    // Called by the editor window when it closes: the frame's own menus come back.
    void editorWindowClosed(Form1* form);

    QString caption() const { return windowTitle(); }

    // ---- state ----
    QPointer<Form1> currentForm;
    bool fileUpdate = false;
    forms::CommonDialog dlg;  // Load
    QTimer Timer1;            // 10000 ms: resets fileUpdate after Clear Recent Files

    // ---- menus ----
    QMenu* fileMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* NASItem = nullptr;
    QAction* LASItem = nullptr;
    QAction* saveItem = nullptr;
    QAction* saveAsItem = nullptr;
    QAction* clearrecentItem = nullptr;
    std::array<QAction*, 5> RecentFile{};
    QAction* exitItem = nullptr;
    QAction* tutorialsItem = nullptr;
    QAction* aboutItem = nullptr;

    // The frame's client area, which scrolls, and the workspace in it that holds the child windows.
    forms::FrameArea* frameArea = nullptr;
    QMdiArea* mdiArea = nullptr;
    // Null again once the user has closed the window (the welcome window is deleted on close).
    QPointer<Form2> welcome;
    QPointer<forms::FormWindow> welcomeWindow;
    QPointer<AboutDialog> aboutDialog;
    QPointer<forms::FormWindow> aboutWindow;
    // The tutorial when the desktop has no program for it; null until then.
    QPointer<HelpWindow> helpPage;
    QPointer<QMdiSubWindow> helpWindow;

    // Ends the program at once; tests replace it.
    std::function<void()> endProgram;

    forms::FormServices& services;
    const std::filesystem::path programFolder;

private:
    void buildMenus();
    void showMenus(const QList<QMenu*>& menus);
    void showHelpWindow(const std::filesystem::path& page);

    RecentFilesList recent_;
    QPointer<Form1> editor_;
    QPointer<forms::FormWindow> editorWindow_;
};

}  // namespace editor
