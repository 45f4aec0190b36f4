#pragma once
// What the sound player needs of an audio output: sounds loaded from files, each with a
// stream of its own that can be started, restarted from its beginning, and that reports
// once when it has played to its end.

#include <string>

namespace platform {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A handle for the file's sound, or -1 when it cannot be loaded (a missing or
    // unplayable file); a failed load is silent.
    virtual int load(const std::string& file) = 0;
    // The same for a sound of any length played straight from its file as it goes (the
    // show's music), rather than held in memory.
    virtual int loadStreamed(const std::string& file) = 0;
    // Starts the stream from where it stands; one that has reached its end stays there.
    virtual void run(int handle) = 0;
    // Moves the stream to its beginning; a stream that had ended plays again.
    virtual void rewind(int handle) = 0;
    // True once for each time the stream reached its end since the last call.
    virtual bool takeEnded(int handle) = 0;
    // True while the stream is producing sound.
    virtual bool playing(int handle) const = 0;
};

} // namespace platform
