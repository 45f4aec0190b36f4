/*
 * Reads a whole file into a string, sizing the buffer from the file's size and growing it until
 * fread returns nothing.
 */
#include "file_bytes.h"

#include <cstdio>
#include <memory>

bool readFileBytes(const std::filesystem::path& file, std::string& bytes)
{
    bytes.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in)
        return false;
    // The size is a hint: the file is read to its end whatever it says.
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // If the size cannot be found, this starts at 0, so the first pass grows the buffer to 64 KiB.
    std::size_t capacity = error ? 0 : static_cast<std::size_t>(size);
    std::size_t used = 0;
    for (;;) {
        // A full buffer grows by half, e.g. 65536 to 98304, so a file longer than its size said
        // still fits.
        if (used == capacity)
            capacity = capacity < 65536 ? 65536 : capacity + capacity / 2;
        bytes.resize(capacity);
        const std::size_t got = std::fread(bytes.data() + used, 1, capacity - used, in.get());
        used += got;
        // A zero read means end of file or an error; ferror below tells which.
        if (got == 0)
            break;
    }
    bytes.resize(used);
    return !std::ferror(in.get());
}
