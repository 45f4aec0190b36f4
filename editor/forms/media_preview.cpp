#include "editor/forms/media_preview.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace forms {

namespace {

class QtMediaPreview : public MediaPreview {
public:
    QtMediaPreview() {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_,
                         [this](QMediaPlayer::PlaybackState state) {
                             if (state == QMediaPlayer::StoppedState) finish();
                         });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) finish();
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError) finish();
                         });
    }

    ~QtMediaPreview() override {
        onFinished = nullptr;
        player_.stop();
    }

    void play(const QString& path) override {
        player_.stop();
        playing_ = true;
        // Without a sound output nothing can be played (and Qt's FFmpeg back end of 6.4 would
        // crash trying); an empty path names nothing to play.
        if (path.isEmpty() || QMediaDevices::defaultAudioOutput().isNull()) {
            finish();
            return;
        }
        output_.setDevice(QMediaDevices::defaultAudioOutput());
        player_.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        if (!playing_) return;  // refused while the source was set
        player_.play();
    }

    void stop() override {
        player_.stop();
        player_.setSource(QUrl());
        finish();
    }

    bool isPlaying() const override { return playing_; }

private:
    void finish() {
        if (!playing_) return;
        playing_ = false;
        if (onFinished) onFinished();
    }

    QMediaPlayer player_;
    QAudioOutput output_;
    bool playing_ = false;
};

class QtMediaPreviews : public MediaPreviews {
public:
    std::unique_ptr<MediaPreview> create() override { return std::make_unique<QtMediaPreview>(); }
};

}  // namespace

MediaPreviews& qtMediaPreviews() {
    static QtMediaPreviews previews;
    return previews;
}

void selectMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace forms
