#include "record_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

RecordFiles::RecordFiles(fs::path folder) : folder_(std::move(folder))
{
    try {
        writer_ = std::thread([this] { writeRequests(); });
    } catch (const std::system_error&) {
        // No thread to be had: every request is carried out as it is made.
    }
}

RecordFiles::~RecordFiles()
{
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        asked_.notify_one();
        writer_.join();
    }
    closePart(false);
}

void RecordFiles::writeWhole(std::string_view name, std::string_view bytes)
{
    ask({Kind::Whole, std::string(name), bytes});
}

void RecordFiles::begin(std::string_view name) { ask({Kind::Begin, std::string(name), {}}); }

void RecordFiles::append(std::string_view bytes)
{
    if (!bytes.empty())
        ask({Kind::Append, {}, bytes});
}

void RecordFiles::finish() { ask({Kind::Finish, {}, {}}); }

void RecordFiles::abandon() { ask({Kind::Abandon, {}, {}}); }

std::uint64_t RecordFiles::handedOver() const
{
    std::lock_guard lock(mutex_);
    return requested_;
}

void RecordFiles::waitFor(std::uint64_t mark)
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ >= mark; });
}

void RecordFiles::ask(Request request)
{
    if (!writer_.joinable()) {
        carryOut(request);
        std::lock_guard lock(mutex_);
        finished_ = ++requested_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
        ++requested_;
    }
    asked_.notify_one();
}

void RecordFiles::writeRequests()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [&] { return !queue_.empty() || closing_; });
        if (queue_.empty())
            return;   // closing, and all done
        // Everything asked so far, in order, without holding the lock.
        std::deque<Request> batch;
        batch.swap(queue_);
        lock.unlock();
        for (const Request& request : batch)
            carryOut(request);
        lock.lock();
        finished_ += batch.size();
        done_.notify_all();
    }
}

void RecordFiles::carryOut(const Request& request)
{
    switch (request.kind) {
    case Kind::Whole: {
        const int out = ::open((folder_ / request.name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out >= 0) {
            writeAll(out, request.bytes);
            ::close(out);
        }
        break;
    }
    case Kind::Begin: {
        closePart(false);
        std::string pattern = (folder_ / ".record-XXXXXX").string();
        partFd_ = mkostemp(pattern.data(), O_CLOEXEC);
        if (partFd_ >= 0) {
            part_ = pattern;
            target_ = folder_ / request.name;
        }
        break;
    }
    case Kind::Append:
        if (partFd_ >= 0 && !writeAll(partFd_, request.bytes))
            closePart(false);
        break;
    case Kind::Finish:
        closePart(true);
        break;
    case Kind::Abandon:
        closePart(false);
        break;
    }
}

// Closes the record being written in parts: renamed to its record's name when `keep` and
// every write went through, removed otherwise.
void RecordFiles::closePart(bool keep)
{
    if (part_.empty())
        return;
    const bool closed = ::close(partFd_) == 0;
    partFd_ = -1;
    std::error_code error;
    if (keep && closed)
        fs::rename(part_, target_, error);
    if (!keep || !closed || error)
        fs::remove(part_, error);
    part_.clear();
}
