#pragma once
// Emptying a show folder: every entry unlinked, links removed and never followed. Safe inside
// a signal handler (no allocation, no stdio), so the guard's last-moment clean-up uses it too.

// Unlinks every entry of the open folder `dir`; a few passes, as entries removed while the
// folder is being read may hide others.
void emptyFolder(int dir);
