// Kelbrin: turns the script the editor left in the program folder into "newScreensaver.scr".
// Takes no arguments.
#include "kelbrin.h"

#include "platform/program_folder/program_folder.h"

#include <iostream>

int main()
{
    const std::filesystem::path folder = program_folder::folder();
    if (folder.empty()) {
        std::cerr << "Kelbrin: cannot find the program folder\n";
        return 1;
    }
    return Kelbrin(folder, std::cout, std::cerr).run();
}
