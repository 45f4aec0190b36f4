/*
 * Writes a failure that reached the top of an event handler to standard error, naming the handler.
 */
#include "editor/forms/vb_errors.h"

#include <cstdio>

namespace forms {

void reportUnhandled(const char* where, const char* what) noexcept {
    std::fprintf(stderr, "Brel Screensaver Editor: %s: %s\n", where, what);
}

}  // namespace forms
