#pragma once
// Runs one decoder on bytes in a child process, with the bytes placed right before an
// unreadable page (a read past their end crashes the child) and the child's address space
// limited (a runaway allocation fails there, not in the test). Reports how the child
// ended and how much resident memory the decode added at its peak.

#include "platform/image/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace image_testing {

using Decoder = std::optional<platform::Image> (*)(std::span<const std::uint8_t>);

struct ChildDecode {
    bool finished = false;        // the child came back from the decoder and exited normally
    std::string ending;           // how it ended otherwise ("signal 11", "exit 134")
    bool decoded = false;
    int width = 0;
    int height = 0;
    std::uint64_t peakGrowth = 0;  // bytes
};

ChildDecode decodeInChild(const std::vector<std::uint8_t>& bytes, Decoder decoder = platform::decodeImage);

// Whether the child's memory can be measured and limited: not under the address sanitizer,
// which reserves far more address space than any limit allows.
bool childMeasuresMemory();

} // namespace image_testing
