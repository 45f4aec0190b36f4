// Built only into the sanitized build, and only into the programs that draw through Mesa
// (see the top CMakeLists.txt): they run without the leak check at exit. Mesa unloads its
// driver when the display closes, before that check, and a few blocks the driver still
// pointed to are then reported with the driver gone, put down to whatever library now
// covers their address, so that no suppression can name them. Every other check stays on.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
