#pragma once
// Reading a file that a shared folder or the user names, which need not be a plain file: a
// pipe would keep the reader waiting, a device fill its memory, a link lead to another's file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace program_folder {

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int release();

private:
    int fd_;
};

// Which file a name stood for, and as it was then: another file put under the name, or the
// same file written to, is another version. A rename leaves a version as it is.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const FileVersion&) const = default;
};

// The version of the open file `fd`, or of what stands at `file` (a link is not followed);
// nothing when it cannot be looked at.
std::optional<FileVersion> versionOf(int fd);
std::optional<FileVersion> versionAt(const std::filesystem::path& file);

// What opening a name as a plain file found.
struct PlainFile {
    FileDescriptor fd;            // open for reading (reads block as usual) when it is a plain file
    bool notAPlainFile = false;   // a pipe, a device, a folder, or a link where none is followed
    int error = 0;                // errno when it could not be opened or looked at
    std::uint64_t size = 0;
    mode_t mode = 0;              // its type and permission bits
    FileVersion version;          // as it was opened
};

// Opens `file` for reading when it is a plain file. A pipe or a device is not waited on: its
// open does not block and it is refused at once. With `followLink` false a link at the name is
// refused too.
PlainFile openPlainFile(const std::filesystem::path& file, bool followLink = true);

struct PlainFileBytes {
    enum class Result {
        Read,
        Unreadable,      // it cannot be opened or read: errno in `error`
        NotAPlainFile,   // a pipe, a device, a folder, or a link where none is followed
        TooLarge,        // more than the limit
    };
    Result result = Result::Unreadable;
    std::string bytes;
    int error = 0;

    explicit operator bool() const { return result == Result::Read; }
};

// The bytes of a plain file of at most `limit` bytes. A pipe or a device is not waited on and
// not read: its open does not block and it is refused at once. With `followLink` false a link
// at the name is refused too. A file that grows meanwhile is read up to the size it had; one
// that shrinks, as far as it goes.
PlainFileBytes readPlainFile(const std::filesystem::path& file, std::size_t limit, bool followLink = true);
// The same, of a file that openPlainFile opened (and that stays open).
PlainFileBytes readPlainFile(const PlainFile& opened, std::size_t limit);

} // namespace program_folder
