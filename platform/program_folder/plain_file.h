#pragma once
// Reading a file that a shared folder or the user names, which need not be a plain file: a
// pipe would keep the reader waiting, a device fill its memory, a link lead to another's file.

#include <cstddef>
#include <filesystem>
#include <string>

namespace program_folder {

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

} // namespace program_folder
