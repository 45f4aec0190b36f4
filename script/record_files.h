#pragma once
// The files of a package's records, written on a thread of their own in the order they are
// asked for, so that reading and scanning the next bytes of the package goes on meanwhile.
// The bytes handed over are not copied: they must stay as they are until the request is done
// (waitFor), which the block reader sees to through the WindowUser it is given.

#include "file_transfer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class RecordFiles final : public WindowUser {
public:
    // Where the files are written: on a thread of their own, or at once on the caller's (for
    // bytes already in memory, where there is no reading to overlap). Once `stop` says so,
    // what is still asked for is dropped instead of written (a stop is asked from the
    // writing thread too).
    enum class Writer { ownThread, callingThread };
    explicit RecordFiles(std::filesystem::path folder, Writer writer = Writer::ownThread, StopCheck stop = {});
    // Waits until every request is done; a record begun but not finished leaves nothing.
    ~RecordFiles();
    RecordFiles(const RecordFiles&) = delete;
    RecordFiles& operator=(const RecordFiles&) = delete;

    // A record's file written with all its bytes at once; as finish() does, it replaces a file
    // of that name only once every byte is written.
    void writeWhole(std::string_view name, std::string_view bytes);
    // A record written as its bytes are found: under a name of its own until finish() gives
    // it its name; abandon(), or a write that fails, leaves nothing (and a file of that name
    // as it was). One record at a time.
    void begin(std::string_view name);
    void append(std::string_view bytes);
    void finish();
    void abandon();

    std::uint64_t handedOver() const override;
    void waitFor(std::uint64_t mark) override;

private:
    enum class Kind { Begin, Append, Finish, Abandon };
    struct Request {
        Kind kind;
        std::string name;
        std::string_view bytes;
    };

    void ask(Request request);
    void writeRequests();            // the writing thread
    void carryOut(const Request& request);
    void keepPart();
    void dropPart();

    const std::filesystem::path folder_;
    const StopCheck stop_;

    mutable std::mutex mutex_;
    std::condition_variable asked_;
    std::condition_variable done_;
    std::deque<Request> queue_;
    std::uint64_t requested_ = 0;
    std::uint64_t finished_ = 0;
    bool closing_ = false;

    // The record being written in parts; only the writing thread touches these.
    int partFd_ = -1;
    std::filesystem::path part_;
    std::filesystem::path target_;

    std::thread writer_;   // not running for Writer::callingThread, or when no thread could be started
};
