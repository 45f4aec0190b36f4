#pragma once
// Preview of a music or sound file: play a file, stop it, and learn when it has ended or
// stopped. The program plays through Qt Multimedia, in a module loaded at the first preview;
// tests answer with a player of their own.

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>

namespace forms {

class MediaPreview {
public:
    virtual ~MediaPreview() = default;

    // Starts playing the file from its start, once. A file that cannot be played ends at
    // once: onFinished runs, now or a moment later.
    virtual void play(const QString& path) = 0;
    // Stops the playback (onFinished runs when something was playing).
    virtual void stop() = 0;
    // True from play() until the file ended, could not be played, or was stopped.
    virtual bool isPlaying() const = 0;

    // Runs once each time a playback is over: ended by itself, failed, or stopped.
    std::function<void()> onFinished;
    // Runs once for a play() that could not play its file (no sound output, a missing or
    // undecodable file), after onFinished, with the message to show. It may come a moment
    // later, from the event loop.
    std::function<void(const QString& message)> onFailed;

protected:
    // The message of a file that cannot be played.
    static QString cannotPlay(const QString& path) { return "The file \"" + path + "\" cannot be played."; }
    // The message of a preview on a machine without a sound output. A file that is there is
    // not to blame and is not named as the cause; one that is missing cannot be played anywhere.
    static QString failureWithoutSoundOutput(const QString& path) {
        if (path.isEmpty() || !QFileInfo(path).isFile()) return cannotPlay(path);
        return "No sound output is available to play \"" + path + "\".";
    }
};

class MediaPreviews {
public:
    virtual ~MediaPreviews() = default;
    // A new, idle player; each window that previews owns its own.
    virtual std::unique_ptr<MediaPreview> create() = 0;
};

// The module beside the editor's program that plays through Qt Multimedia.
inline constexpr const char* kMediaModuleName = "brel-media-preview.so";

// Players on Qt Multimedia (the media back end chosen by selectMediaBackend). Each loads the
// player module, and through it the back end, only when it first plays: a window that never
// previews does not pay for them.
MediaPreviews& qtMediaPreviews();

// Where the player module lies: the program's own folder unless set here (test programs run
// from a folder of their own).
void setMediaModuleFolder(const QString& folder);

// Chooses Qt Multimedia's FFmpeg back end unless QT_MEDIA_BACKEND names another: it decodes WAV
// and MP3 with the libraries it is built on, while the GStreamer back end needs plugin packages
// to decode anything. Call it before the application object is made.
void selectMediaBackend();

}  // namespace forms
