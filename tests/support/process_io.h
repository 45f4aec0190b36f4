#pragma once
// What this process has read, as the kernel counts it: the tests that show a stop left bytes
// unread compare it before and after.

#include <cstdint>
#include <fstream>
#include <string>

namespace testing_support {

// Bytes this process has read so far through read() and its kin (all its threads).
inline std::uint64_t bytesReadBySelf()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

} // namespace testing_support
