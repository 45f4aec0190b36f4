#pragma once
// SIGINT, SIGTERM and SIGHUP end the show in order, so that its files are removed: the
// handler only notes the signal and the frame loop ends at its next frame.

void installStopSignalHandlers();
bool stopSignalReceived();
