// The previews' player on Qt Multimedia, built as a module of its own beside the editor: the
// editor loads it at its first preview, so that a window that never previews neither maps Qt
// Multimedia and its sound libraries nor waits for them at start.

#include "editor/forms/media_preview.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QUrl>
#include <QtGlobal>

#include <memory>

namespace forms {

namespace {

class QtMediaPreview : public MediaPreview {
public:
    ~QtMediaPreview() override {
        onFinished = nullptr;
        onFailed = nullptr;
        if (player_) player_->stop();
    }

    void play(const QString& path) override {
        if (player_) player_->stop();
        playing_ = true;
        path_ = path;
        // An empty path names nothing to play. Without a sound output nothing can be played
        // (and Qt's FFmpeg back end of 6.4 would crash trying): the user is told that, not that
        // the file is at fault.
        if (path.isEmpty()) {
            finish(cannotPlay(path));
            return;
        }
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            finish(failureWithoutSoundOutput(path));
            return;
        }
        makePlayer();
        output_->setDevice(QMediaDevices::defaultAudioOutput());
        player_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        if (!playing_) return;  // refused while the source was set
        player_->play();
    }

    void stop() override {
        if (player_) {
            player_->stop();
            player_->setSource(QUrl());
        }
        finish();
    }

    bool isPlaying() const override { return playing_; }

private:
    // The player and its output are made at the first preview: making them loads the media
    // back end and its libraries.
    void makePlayer() {
        if (player_) return;
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(output_.get());
        QMediaPlayer* player = player_.get();
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [this](QMediaPlayer::PlaybackState state) {
            if (state == QMediaPlayer::StoppedState) finish();
        });
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia) finish();
            if (status == QMediaPlayer::InvalidMedia) finish(cannotPlay(path_));
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this](QMediaPlayer::Error error, const QString&) {
            if (error != QMediaPlayer::NoError) finish(cannotPlay(path_));
        });
    }

    // The playback is over; a failure carries the message that tells the user why.
    void finish(const QString& failure = {}) {
        if (!playing_) return;
        playing_ = false;
        if (onFinished) onFinished();
        // Said from the event loop: a message box must not open inside the player's own signals.
        if (!failure.isEmpty())
            QMetaObject::invokeMethod(
                &context_, [this, failure] { if (onFailed) onFailed(failure); }, Qt::QueuedConnection);
    }

    QObject context_;  // queued reports die with the preview
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;  // after its output: it goes first
    QString path_;
    bool playing_ = false;
};

}  // namespace

}  // namespace forms

// The module's one entry: a new, idle player, owned by the caller.
extern "C" Q_DECL_EXPORT forms::MediaPreview* brelNewMediaPreview() {
    return new forms::QtMediaPreview();
}
