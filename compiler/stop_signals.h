#pragma once
// SIGTERM, SIGINT and SIGHUP (a closed terminal) ask a run to stop: the run ends at the next
// place that looks, removes what it made, and the program then ends by that signal as it
// would have without a handler.

namespace stop_signals {

// Catches the three signals (one that the parent had ignored, as nohup does SIGHUP, stays
// ignored).
void install();

// True once one of them came.
bool requested();

// Ends the program by the signal that asked for the stop; returns when none came.
void endByRequestedSignal();

} // namespace stop_signals
