#pragma once
// An X server of the test's own (Xvfb on a free display), screenshots of it, and input
// sent to it, so that program tests never share a screen.

#include <cstdint>
#include <string>
#include <vector>

namespace testx {

class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer();

    // Starts Xvfb with one screen of the size given, 24-bit colour.
    bool start(int width, int height);
    void stop();
    const std::string& display() const { return display_; }

    // The screen's pixels as 0xRRGGBB, rows from the top.
    std::vector<std::uint32_t> capture() const;
    std::uint32_t pixel(const std::vector<std::uint32_t>& screen, int x, int y) const
    {
        return screen[static_cast<std::size_t>(y) * width_ + x];
    }
    // Runs xdotool with the arguments on this display; true when it succeeded.
    bool xdotool(const std::string& arguments) const;
    // Starts xdotool with the arguments on this display and returns at once; its process id
    // (a key it holds down stays down until it ends or releases it).
    int startXdotool(const std::string& arguments) const;

    // Asks every top-level window to close, as a window manager's close button does.
    bool closeWindows() const;
    // The number of top-level windows that are shown (mapped and viewable); -1 when the
    // server cannot be reached.
    int shownWindows() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int pid_ = -1;
    std::string display_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace testx
