/*
 * Supplies the Qt answers to each service interface and gathers them into one shared FormServices,
 * along with the helpers that turn filter strings and shell-open targets into what Qt takes. Every
 * asking service first checks nobodyToAsk. On the offscreen or minimal platform, the message box
 * and the question write to standard error, and the dialogs, menus and input box return their
 * cancel value without showing anything. ShellOpen chains shellOpenAddress, desktopHasProgramFor
 * and QDesktopServices::openUrl, and fails at the first of them that refuses.
 */
#include "editor/forms/form_services.h"

#include "editor/forms/color_number.h"
#include "editor/forms/font_color_dialog.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

namespace forms {

namespace {

// Without a real screen nobody can answer a modal box: say it on standard error instead.
bool nobodyToAsk() {
    const QString platform = QGuiApplication::platformName();
    // Only these two platform names count as having no screen; any other platform shows the boxes.
    return platform == "offscreen" || platform == "minimal";
}

class QtMessageBoxes : public MessageBoxes {
public:
    void show(QWidget* owner, const QString& text) override {
        if (nobodyToAsk()) {
            // The text is converted to the local 8-bit encoding, the form the C stream prints.
            std::fprintf(stderr, "%s: %s\n", kProgramTitle, text.toLocal8Bit().constData());
            return;
        }
        QMessageBox::information(owner, kProgramTitle, text, QMessageBox::Ok);
    }
};

// Without anyone to answer, a question is answered No: nothing is changed on a guess.
class QtQuestions : public Questions {
public:
    bool askYesNo(QWidget* owner, const QString& text) override {
        if (nobodyToAsk()) {
            std::fprintf(stderr, "%s: %s (answered No)\n", kProgramTitle, text.toLocal8Bit().constData());
            return false;
        }
        // No is the default button, and anything but Yes is taken as No.
        return QMessageBox::question(owner, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
};

// A QMenu built from the items; each action carries its item's name.
void addItems(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        // An item with sub-items becomes a submenu; its own checked flag and name are dropped, so
        // it never comes back as a choice.
        if (!item.items.empty()) {
            QMenu* sub = menu.addMenu(item.caption);
            sub->menuAction()->setVisible(item.visible);
            sub->setEnabled(item.enabled);
            addItems(*sub, item.items);
            continue;
        }
        QAction* action = menu.addAction(item.caption);
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
        // Only checked items are made checkable, so an unchecked item shows no check mark at all.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        // The name rides on the action's data and is read back by popup from the action that exec
        // returns.
        action->setData(QString::fromStdString(item.name));
    }
}

class QtPopupMenus : public PopupMenus {
public:
    std::string popup(QWidget* owner, const PopupMenu& menu) override {
        if (nobodyToAsk()) return {};
        QMenu qmenu(owner);
        addItems(qmenu, menu.items);
        const QAction* chosen = qmenu.exec(QCursor::pos());
        // exec returns null when the menu is dismissed, which, like the offscreen case, gives an
        // empty name.
        return chosen ? chosen->data().toString().toStdString() : std::string();
    }
};

std::optional<FileChoice> choice(const QString& fileName) {
    // Qt's file dialogs return an empty name on cancel, which becomes no choice. For example,
    // /home/a/b.txt gives the title b.txt.
    if (fileName.isEmpty()) return std::nullopt;
    return FileChoice{fileName, QFileInfo(fileName).fileName()};
}

class QtFileDialogs : public FileDialogs {
public:
    std::optional<FileChoice> open(QWidget* owner, const QString& filter, const QString& fileName) override {
        if (nobodyToAsk()) return std::nullopt;
        // The given fileName is where the dialog starts; the caption is left empty.
        return choice(QFileDialog::getOpenFileName(owner, {}, fileName, qtFileFilter(filter)));
    }
    std::optional<FileChoice> save(QWidget* owner, const QString& filter, const QString& fileName) override {
        if (nobodyToAsk()) return std::nullopt;
        return choice(QFileDialog::getSaveFileName(owner, {}, fileName, qtFileFilter(filter)));
    }
};

class QtColorDialogs : public ColorDialogs {
public:
    std::optional<long> choose(QWidget* owner, long color) override {
        if (nobodyToAsk()) return std::nullopt;
        const QColor chosen = QColorDialog::getColor(qColorOf(color), owner);
        // getColor returns an invalid colour when the user cancels.
        if (!chosen.isValid()) return std::nullopt;
        return colorNumberOf(chosen);
    }
};

class QtFontDialogs : public FontDialogs {
public:
    std::optional<FontChoice> choose(QWidget* owner, const FontChoice& initial) override {
        if (nobodyToAsk()) return std::nullopt;
        FontColorDialog dialog(owner, initial);
        // The dialog lives on the stack, so its choice is read before it is destroyed.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.choice();
    }
};

class QtInputBoxes : public InputBoxes {
public:
    QString ask(QWidget* owner, const QString& prompt, const QString& title, const QString& defaultText) override {
        if (nobodyToAsk()) return {};
        bool ok = false;
        const QString answer = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, defaultText, &ok);
        // A cancel drops the text, so a cancel and an empty entry both give an empty string.
        return ok ? answer : QString();
    }
};

class QtShellOpen : public ShellOpen {
public:
    bool open(const QString& fileOrAddress, const QString& workingFolder) override {
        const QUrl url = shellOpenAddress(fileOrAddress, workingFolder);
        if (!url.isValid()) return false;
        // Only local files are checked for a program; web addresses go straight to openUrl.
        if (url.isLocalFile() && !desktopHasProgramFor(url.toLocalFile())) return false;
        return QDesktopServices::openUrl(url);
    }
};

}  // namespace

FormServices& FormServices::qtServices() {
    static QtMessageBoxes messages;
    static QtFileDialogs files;
    static QtColorDialogs colors;
    static QtFontDialogs fonts;
    static QtInputBoxes input;
    static QtShellOpen shell;
    static QtQuestions questions;
    static QtPopupMenus popups;
    // The services hold pointers to the statics above, which are built before it and so are
    // destroyed after it.
    static FormServices services{&messages, &files, &colors, &fonts, &input, &shell, &questions, &popups,
                                 &qtMediaPreviews()};
    return services;
}

bool desktopHasProgramFor(const QString& file) {
    // Outside a full desktop Qt hands files to xdg-open, which starts a process and succeeds
    // even when no program takes the file's type; xdg-mime knows whether one does.
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty()) return true;  // the desktop's own launcher decides
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    QProcess query;
    query.start(xdgMime, {"query", "default", type});
    // A query that takes more than five seconds is killed and reaped, and the file counts as
    // having no program.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A program exists only when xdg-mime exits with 0 and prints something other than blanks.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

QUrl shellOpenAddress(const QString& fileOrAddress, const QString& workingFolder) {
    // A document is opened from its working folder only, never from wherever the program was
    // started.
    if (!workingFolder.isEmpty()) return QUrl::fromLocalFile(QDir(workingFolder).filePath(fileOrAddress));
    const QUrl url(fileOrAddress);
    // A scheme longer than one letter marks an address such as https:, while a one-letter scheme
    // such as the drive in C:\a.txt is not taken as one.
    if (url.scheme().size() > 1) return url;
    if (QDir::isAbsolutePath(fileOrAddress)) return QUrl::fromLocalFile(fileOrAddress);
    // A relative path without a working folder gives an invalid URL, for which ShellOpen answers
    // false.
    return {};
}

QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // The parts pair up as description and patterns, and the empty piece after the last bar is
    // left over. For example, "Text |*.txt;*.log|" splits into "Text ", "*.txt;*.log" and "",
    // which gives "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        // A pair without patterns would make an empty filter, so it is skipped.
        if (patterns.isEmpty()) continue;
        filters << description + " (" + patterns + ")";
    }
    // Qt separates name filters with ";;".
    return filters.join(";;");
}

}  // namespace forms
