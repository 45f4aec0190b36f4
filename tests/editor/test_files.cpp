/*
 * Scratch files for the editor tests. Each ScratchFolder object makes its own empty temporary
 * folder and removes it, with everything inside, when it is destroyed. A ProgramFolder fills such
 * a folder with a recursive copy of the resource folder named at build time. makeFifo makes a FIFO
 * for a test, and FifoRelease runs a helper thread that later unblocks a reader stuck opening that
 * FIFO. readBytes and writeBytes move whole files in binary mode, so no newline translation takes
 * place.
 */
#include "test_files.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace editor_test {

ScratchFolder::ScratchFolder() {
    // The static counter together with the process ID keeps folder names apart, both between
    // objects in one process and between test processes running at once.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("brel-editor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same ID is removed first, so each test starts
    // empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Owner permissions are added back first so that remove_all can still delete the entries if
    // the folder's permissions were taken away. Errors are ignored rather than thrown, because
    // this runs in a destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

ProgramFolder::ProgramFolder() {
    const std::filesystem::path resources = BREL_EDITOR_RESOURCES;
    std::filesystem::copy(resources, path(), std::filesystem::copy_options::recursive);
}

void makeFifo(const std::filesystem::path& file) {
    if (::mkfifo(file.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + file.string());
}

FifoRelease::FifoRelease(std::filesystem::path fifo, std::chrono::milliseconds after)
    : thread_([this, fifo = std::move(fifo), after] {
          const auto deadline = std::chrono::steady_clock::now() + after;
          // Waits out the delay in 10 ms steps, checking done_ each time so that an earlier
          // destruction does not have to sit through the whole delay.
          while (!done_ && std::chrono::steady_clock::now() < deadline)
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
          // Opening for writing without waiting succeeds only while a reader waits.
          while (!done_) {
              // A non-blocking open for writing fails while no reader has the FIFO open, so the
              // loop polls until one appears. Opening and closing at once gives that reader end of
              // file.
              const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0) {
                  ::close(fd);
                  return;
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
      }) {}

FifoRelease::~FifoRelease() {
    // Setting done_ stops either loop, so join returns within about 10 ms even when no reader ever
    // came.
    done_ = true;
    thread_.join();
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace editor_test
