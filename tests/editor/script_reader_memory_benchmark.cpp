// Peak resident memory of the editor's script reader (the tokens and the document it builds)
// on files of the largest size it accepts (16 MiB), of the shapes that cost a reader the most
// for their size; each read in a process of its own.
//
//   build/tests/script_reader_memory_benchmark
#include "editor/shell/script_file.h"

#include "support/child_peak_memory.h"
#include "support/hostile_scripts.h"
#include "support/temp_folder.h"

#include <chrono>
#include <cstdio>

int main()
{
    namespace M = editor::Module1;
    testing_support::TempFolder folder;
    std::printf("%-14s %9s %9s\n", "script", "peak MiB", "seconds");
    for (const auto& script : testing_support::hostileScripts()) {
        testing_support::writeFile(folder / "show.scc", script.text(M::kLargestScriptBytes));
        const auto began = std::chrono::steady_clock::now();
        const auto peak = testing_support::peakResidentOf([&] {
            M::TokenList tokens;
            M::readScriptTokens(folder / "show.scc", tokens);
            std::string name, music;
            std::int16_t red = 0, blue = 0, green = 0;
            editor::SpriteList sprites = editor::SpriteList::created();
            M::parseScript(name, music, red, blue, green, tokens, sprites, {});
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%-14s %9.1f %9.2f\n", script.name.c_str(), peak ? static_cast<double>(*peak) / (1 << 20) : -1.0,
                    seconds);
    }
    return 0;
}
