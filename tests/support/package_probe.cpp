// Stands in for a player core: a real program of ours that extracts the package appended
// to itself into the folder named on its command line. Its own marker literals must never
// be read as records.
#include "script/script_processor.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    return ScriptProcessor::extractPackage("/proc/self/exe", argv[1]) ? 0 : 1;
}
