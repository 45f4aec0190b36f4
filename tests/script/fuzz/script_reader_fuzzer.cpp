// libFuzzer target: any bytes as a script file. The reader must never crash, hang or read
// past its data. Writing what it read gives a script that reads and writes back to the
// same bytes (the first write drops what the writer leaves out, such as unnamed sprites).
#include "script/script_processor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ScriptProcessor first;
    first.inputScriptText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (first.mode != 1)
        return 0;
    ScriptProcessor second;
    second.inputScriptText(first.formatSpriteScript(first.sprites, first.name, first.music));
    const std::string written = second.formatSpriteScript(second.sprites, second.name, second.music);
    ScriptProcessor third;
    third.inputScriptText(written);
    if (third.errorFlag != 0 || third.formatSpriteScript(third.sprites, third.name, third.music) != written)
        std::abort();
    return 0;
}
