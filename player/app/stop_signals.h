#pragma once
// SIGINT, SIGTERM and SIGHUP end the show in order, so that its files are removed: the
// handler notes the signal and closes a message box that is open; start-up skips what is
// left of it and the frame loop ends at its next frame. The extraction, the reading of
// pictures and the drawing of sprites ask for it as they go, from any thread.
//
// The main thread must come to look within kStopDeadlineMs of the first signal; when it is
// held up longer in a call that cannot be interrupted, the show folder is removed and the
// process ends at once (status 0, as an orderly stop). SIGALRM is this deadline's.

inline constexpr int kStopDeadlineMs = 600;

void installStopSignalHandlers();
bool stopSignalReceived();
