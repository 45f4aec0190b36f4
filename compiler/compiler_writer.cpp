#include "compiler_writer.h"

#include "stop_signals.h"
#include "temporary_file.h"

#include "script/file_transfer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Copies the player core to the start of `out`, with the core's permissions (run bit
// included: the screensaver file is a program); 0, or the errno of what failed.
int copyCore(const fs::path& corePath, int out)
{
    const int in = ::open(corePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info {};
    bool readFailed = false;
    int error = 0;
    if (fstat(in, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    else if (!copyToEnd(in, out, readFailed) || fchmod(out, info.st_mode & 07777) != 0)
        error = errno;
    ::close(in);
    return error;
}

// Every record of the compiler's writer is written: named sprites in use, all paths in
// use, no point skipped.
std::vector<ScriptSprite> everythingInUse(std::vector<ScriptSprite> sprites)
{
    for (ScriptSprite& sprite : sprites) {
        sprite.inUse = 1;
        for (ScriptPath& path : sprite.paths) {
            path.inUse = 1;
            for (ScriptPoint& point : path.points)
                point.skip = false;
        }
    }
    return sprites;
}

} // namespace

std::string formatSpriteScriptAll(const ScriptProcessor& processor, std::vector<ScriptSprite> sprites,
                                  const std::string& name, const std::string& music)
{
    return processor.formatSpriteScript(everythingInUse(std::move(sprites)), name, music);
}

bool writeSpriteScriptAll(const ScriptProcessor& processor, const fs::path& path, std::vector<ScriptSprite> sprites,
                          const std::string& name, const std::string& music)
{
    // The file is replaced, not written through: its name may be a link to a user's own script.
    TemporaryFile file(path);
    return file.valid() && writeAll(file.descriptor(), formatSpriteScriptAll(processor, std::move(sprites), name, music)) &&
           !file.replaceTarget();
}

std::string compileScreensaverDirect(const ScriptProcessor& processor, const fs::path& outPath,
                                     const fs::path& corePath, const std::vector<std::string>& imagePaths,
                                     const std::vector<std::string>& imageNames,
                                     const std::vector<ScriptSprite>& sprites)
{
    TemporaryFile output(outPath);
    if (!output.valid())
        return "cannot create a temporary file in " + outPath.parent_path().string() + ": " + std::strerror(errno);

    if (const int error = copyCore(corePath, output.descriptor()); error != 0)
        return "cannot copy the player core " + corePath.string() + ": " + std::strerror(error);

    // The script and the records go straight after the core's bytes: the same bytes as a
    // temporary script appended to the core, without copying every media byte once more.
    if (!writeAll(output.descriptor(), formatSpriteScriptAll(processor, sprites, "none", processor.music)))
        return "cannot write " + output.path().string() + ": " + std::strerror(errno);
    if (stop_signals::requested())
        return "stopped";
    if (ScriptProcessor::appendImages(output.path(), imagePaths, imageNames, kRecordMarker, kUnusedEndMarker,
                                      stop_signals::requested) < 0)
        return "cannot write the media records into " + output.path().string() + ": " + std::strerror(errno);
    if (stop_signals::requested())
        return "stopped";

    if (const std::error_code error = output.replaceTarget())
        return "cannot write " + outPath.string() + ": " + error.message();
    return {};
}
