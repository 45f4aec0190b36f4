#include "record_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

RecordFiles::RecordFiles(fs::path folder, Writer writer, StopCheck stop)
    : folder_(std::move(folder)), stop_(std::move(stop))
{
    if (writer == Writer::callingThread)
        return;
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
    dropPart();
}

void RecordFiles::writeWhole(std::string_view name, std::string_view bytes)
{
    begin(name);
    append(bytes);
    finish();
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
        for (const Request& request : batch) {
            // Out of memory for a path counts as a failed write: the record is dropped, and
            // the show goes on with the others, as it would without this thread.
            try {
                carryOut(request);
            } catch (const std::exception&) {
                dropPart();
            }
        }
        lock.lock();
        finished_ += batch.size();
        done_.notify_all();
    }
}

void RecordFiles::carryOut(const Request& request)
{
    if (stop_ && stop_()) {
        // Thousands of small records may still be asked for: none of them is written.
        dropPart();
        return;
    }
    switch (request.kind) {
    case Kind::Begin: {
        dropPart();
        fs::path target = folder_ / request.name;
        std::string pattern = (folder_ / ".record-XXXXXX").string();
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            break;
        try {
            part_ = pattern;
        } catch (...) {
            ::close(fd);
            ::unlink(pattern.c_str());
            throw;
        }
        partFd_ = fd;
        target_ = std::move(target);
        break;
    }
    case Kind::Append:
        if (partFd_ >= 0 && !writeAll(partFd_, request.bytes))
            dropPart();
        break;
    case Kind::Finish:
        keepPart();
        break;
    case Kind::Abandon:
        dropPart();
        break;
    }
}

// The record written in parts gets its name, when every write went through; dropped otherwise.
void RecordFiles::keepPart()
{
    if (part_.empty())
        return;
    const bool closed = ::close(partFd_) == 0;
    partFd_ = -1;
    std::error_code error;
    if (closed)
        fs::rename(part_, target_, error);
    if (!closed || error)
        fs::remove(part_, error);
    part_.clear();
}

// The record written in parts is closed and removed.
void RecordFiles::dropPart()
{
    if (part_.empty())
        return;
    ::close(partFd_);
    partFd_ = -1;
    std::error_code ignored;
    fs::remove(part_, ignored);
    part_.clear();
}
