#pragma once
// Run-time errors of the editor and the three ways a procedure treats them.
//
// Handlers are written as the editor's procedures read: some skip a failing step and go on,
// some end silently at the first failure, the rest pass the failure to their caller. The
// failures themselves are C++ exceptions of one type, so that an error raised deep inside a
// change handler reaches whoever set the text, exactly as the procedures expect.

#include <stdexcept>
#include <string>
#include <utility>

namespace forms {

enum class ErrorKind {
    Overflow,          // a number outside the 16-bit range
    TypeMismatch,      // a text that is no number where one is needed
    Subscript,         // an index outside a list
    InvalidProperty,   // a control refuses a value (an unknown font name)
    FileAccess,        // a file that cannot be opened, read or written
    BadScriptValue,    // a value that a screensaver script cannot carry
    General,
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorKind kind, const std::string& description)
        : std::runtime_error(description), kind_(kind) {}
    ErrorKind kind() const { return kind_; }
    std::string description() const { return what(); }

private:
    ErrorKind kind_;
};

[[noreturn]] inline void raise(ErrorKind kind, const std::string& description) {
    throw RuntimeError(kind, description);
}

namespace detail {

// Runs f; any failure ends it there. False when it was ended by a failure.
template <class F>
bool runCatchingFailure(F&& f) noexcept {
    try {
        f();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace detail

// Forgiving mode: a failing step is skipped and the caller goes on with the next one.
// Returns false when the step failed.
template <class Step>
bool resumeNext(Step&& step) noexcept {
    return detail::runCatchingFailure(std::forward<Step>(step));
}

// Silent mode: the body ends at its first failure and nothing is reported.
// Returns false when the body was ended by a failure.
template <class Body>
bool endSilentlyOnError(Body&& body) noexcept {
    return detail::runCatchingFailure(std::forward<Body>(body));
}

// Reports a failure that reached the top of an event handler; no exception may leave it.
void reportUnhandled(const char* where, const char* what) noexcept;

// The top of every Qt event handler: the user's action ends, the program goes on.
template <class Body>
void guardEvent(const char* where, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        reportUnhandled(where, e.what());
    } catch (...) {
        reportUnhandled(where, "unknown failure");
    }
}

}  // namespace forms
