#pragma once
// What the sanitized build (AddressSanitizer with UndefinedBehaviorSanitizer, see
// `make test-sanitized`) changes for the tests.

#include <chrono>

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A deadline for something a test waits on (a program to start, draw or end, a server to
// come up), stretched in the sanitized build: its programs, and the checked allocator under
// every library they load, take several times the processor time, and CI runs them side by
// side on a busy machine. Only a failing test waits the deadline out.
template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> stretched(std::chrono::duration<Rep, Period> deadline)
{
    return kAddressSanitizer ? deadline * 5 : deadline;
}

} // namespace testing_support
