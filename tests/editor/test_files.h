#pragma once
// Scratch folders and files of the editor tests.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace editor_test {

// A fresh folder, removed again at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A scratch program folder holding the editor's shipped files.
class ProgramFolder : public ScratchFolder {
public:
    ProgramFolder();
};

// Files that are no regular files to read, made for a test: a FIFO no one writes to, and the
// kinds of non-files it is given by path.
void makeFifo(const std::filesystem::path& file);

// Lets a reader that is stuck opening a FIFO go, after `after`: the FIFO is opened for writing
// once and closed, so that the reader sees its end. A test of code that must never wait on a
// FIFO ends instead of hanging when that code does wait.
class FifoRelease {
public:
    FifoRelease(std::filesystem::path fifo, std::chrono::milliseconds after);
    ~FifoRelease();
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace editor_test
