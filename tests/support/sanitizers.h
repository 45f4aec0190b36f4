#pragma once
// What the sanitized build (AddressSanitizer with UndefinedBehaviorSanitizer, see
// `make test-sanitized`) changes for the tests.

#include <algorithm>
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

// A pause that lets a program settle (drain its start-up events, draw a few frames), stretched
// in the sanitized build: its programs, and the checked allocator under every library they
// load, take several times the processor time.
template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> stretched(std::chrono::duration<Rep, Period> pause)
{
    return kAddressSanitizer ? pause * 5 : pause;
}

// The limit of a wait for something that must come about (a program to start, draw or end, a
// folder to go, a server to come up): ten times what a quiet machine needs, thirty in the
// sanitized build, and four minutes at most unless the limit asked is longer. CI runs the
// suite beside other work, where a process may get a fraction of a core for seconds; only a
// hang waits such a limit out. A limit of zero (it must have happened already) stays zero.
template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> generous(std::chrono::duration<Rep, Period> limit)
{
    const std::chrono::duration<Rep, Period> most = std::max<std::chrono::duration<Rep, Period>>(
        limit, std::chrono::duration_cast<std::chrono::duration<Rep, Period>>(std::chrono::minutes(4)));
    return std::min(limit * (kAddressSanitizer ? 30 : 10), most);
}

} // namespace testing_support
