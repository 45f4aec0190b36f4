#pragma once
// The services through which the editor asks a person: message boxes, the file, colour and
// font dialogs, the one-line input box, and the shell's "open" verb; and the players that
// preview music and sounds. Each is one small interface; the program uses the Qt
// implementations, tests answer through their own.

#include "editor/forms/media_preview.h"
#include "editor/forms/popup_menu.h"

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace forms {

// The program's default title of message and input boxes.
inline constexpr const char* kProgramTitle = "Brel Screensaver Editor";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with a fixed text, an OK button and the program's title.
    virtual void show(QWidget* owner, const QString& text) = 0;
};

class Questions {
public:
    virtual ~Questions() = default;
    // A modal box with a fixed text, the buttons Yes and No and the program's title; true for
    // Yes.
    virtual bool askYesNo(QWidget* owner, const QString& text) = 0;
};

struct FileChoice {
    QString fileName;   // full path
    QString fileTitle;  // file name without its folder
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // filter in the form "Description |*.ext;*.ext2|"; nothing when the user cancels.
    virtual std::optional<FileChoice> open(QWidget* owner, const QString& filter, const QString& fileName) = 0;
    virtual std::optional<FileChoice> save(QWidget* owner, const QString& filter, const QString& fileName) = 0;
};

class ColorDialogs {
public:
    virtual ~ColorDialogs() = default;
    // A colour number red + 256 x green + 65536 x blue; nothing when the user cancels.
    virtual std::optional<long> choose(QWidget* owner, long color) = 0;
};

struct FontChoice {
    QString name;
    double size = 12;
    long color = 0;
    bool bold = false;
    bool strikethrough = false;
    bool italic = false;
    bool underline = false;
};

class FontDialogs {
public:
    virtual ~FontDialogs() = default;
    virtual std::optional<FontChoice> choose(QWidget* owner, const FontChoice& initial) = 0;
};

class InputBoxes {
public:
    virtual ~InputBoxes() = default;
    // The answer; empty when the user cancels.
    virtual QString ask(QWidget* owner, const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    // Opens a document file (with its working folder) or a web address. False when the
    // desktop has no program for it, so that the caller can show it another way.
    virtual bool open(const QString& fileOrAddress, const QString& workingFolder) = 0;
};

struct FormServices {
    MessageBoxes* messages = nullptr;
    FileDialogs* files = nullptr;
    ColorDialogs* colors = nullptr;
    FontDialogs* fonts = nullptr;
    InputBoxes* input = nullptr;
    ShellOpen* shell = nullptr;
    Questions* questions = nullptr;
    PopupMenus* popups = nullptr;
    MediaPreviews* media = nullptr;

    // The services that ask the person at the screen.
    static FormServices& qtServices();
};

// Whether the desktop has a program that opens a local file of this type.
bool desktopHasProgramFor(const QString& file);

// What the shell's "open" opens: the file in its working folder when one is given; otherwise a
// web address, or an absolute file path; an invalid address (nothing to open) for anything
// else.
QUrl shellOpenAddress(const QString& fileOrAddress, const QString& workingFolder);

// "Description |*.a;*.b|" as a Qt name filter, "Description (*.a *.b)".
QString qtFileFilter(const QString& filter);

}  // namespace forms
