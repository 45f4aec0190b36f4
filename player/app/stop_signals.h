#pragma once
// SIGINT, SIGTERM and SIGHUP end the show in order, so that its files are removed: the
// handler notes the signal and closes a message box that is open; start-up skips what is
// left of it and the frame loop ends at its next frame. The extraction, the reading of
// pictures and the drawing of sprites ask for it as they go, from any thread.

void installStopSignalHandlers();
bool stopSignalReceived();
