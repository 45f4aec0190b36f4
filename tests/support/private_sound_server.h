#pragma once
// A sound server of the test's own: PulseAudio with one null sink, which plays everything into
// silence at the pace of a real sound card, so that playback runs to its end on a machine
// without sound hardware. Programs reach it through PULSE_SERVER.

#include <filesystem>
#include <string>

namespace testing_support {

class PrivateSoundServer {
public:
    PrivateSoundServer() = default;
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;
    ~PrivateSoundServer();

    // Starts the server in a folder of its own; false when it could not be started (no
    // "pulseaudio" program, or it did not come up in time).
    bool start();
    void stop();
    // The address for PULSE_SERVER: "unix:" and the server's socket.
    std::string address() const { return "unix:" + (folder_ / "native").string(); }

private:
    int pid_ = -1;
    std::filesystem::path folder_;
};

} // namespace testing_support
