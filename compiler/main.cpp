// Kelbrin: turns the script the editor left in the program folder into "newScreensaver.scr".
// Takes no arguments.
#include "kelbrin.h"
#include "removed_files.h"
#include "stop_signals.h"

#include "platform/program_folder/program_folder.h"

#include <iostream>
#include <sys/resource.h>

int main()
{
    stop_signals::install();
    // Each media copy is held open (and locked) while it lives: a show may name many files.
    struct rlimit files {};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    const std::filesystem::path folder = program_folder::folder();
    if (folder.empty()) {
        std::cerr << "Kelbrin: cannot find the program folder\n";
        return 1;
    }
    const int status = Kelbrin(folder, std::cout, std::cerr).run();
    // Stopped: what the run made is gone (the space of large files is freed behind it); the
    // program ends by the signal.
    std::cout << std::flush;
    removed_files::releaseInTheBackground();
    stop_signals::endByRequestedSignal();
    return status;
}
