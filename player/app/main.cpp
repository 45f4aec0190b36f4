// Vantel: the screensaver player core. Every screensaver file is a copy of this program
// with its show appended; it plays that show full screen until the first input. Every way
// of starting a screensaver (its arguments) shows the same full-screen show.
#include "player/app/show_program.h"

int main(int, char**)
{
    return runShow("/proc/self/exe");
}
