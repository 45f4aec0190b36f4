#include "editor/forms/media_preview.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

#include <memory>

namespace forms {

namespace {

QString& moduleFolder() {
    static QString folder;
    return folder;
}

// A preview that makes the module's player when it is first asked to play; without the module
// every file is one that cannot be played.
class ModulePreview : public MediaPreview {
public:
    void play(const QString& path) override {
        if (!player_) makePlayer();
        if (player_) {
            player_->play(path);
            return;
        }
        if (onFinished) onFinished();
        QMetaObject::invokeMethod(
            &context_, [this, message = cannotPlay(path)] { if (onFailed) onFailed(message); }, Qt::QueuedConnection);
    }

    void stop() override {
        if (player_) player_->stop();
    }

    bool isPlaying() const override { return player_ && player_->isPlaying(); }

private:
    void makePlayer() {
        // Loaded once in the process: a second preview finds the module already there.
        const QString folder = moduleFolder().isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder();
        module_ = std::make_unique<QLibrary>(folder + "/" + kMediaModuleName);
        using NewPreview = MediaPreview* (*)();
        const auto newPreview = reinterpret_cast<NewPreview>(module_->resolve("brelNewMediaPreview"));
        if (!newPreview) {
            qWarning("Sound previews are not available: %s", qPrintable(module_->errorString()));
            return;
        }
        player_.reset(newPreview());
        player_->onFinished = [this] { if (onFinished) onFinished(); };
        player_->onFailed = [this](const QString& message) { if (onFailed) onFailed(message); };
    }

    QObject context_;  // queued reports die with the preview
    std::unique_ptr<QLibrary> module_;      // never unloaded: Qt Multimedia stays once loaded
    std::unique_ptr<MediaPreview> player_;  // after the module: it goes first
};

class ModulePreviews : public MediaPreviews {
public:
    std::unique_ptr<MediaPreview> create() override { return std::make_unique<ModulePreview>(); }
};

}  // namespace

MediaPreviews& qtMediaPreviews() {
    static ModulePreviews previews;
    return previews;
}

void setMediaModuleFolder(const QString& folder) { moduleFolder() = folder; }

void selectMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace forms
