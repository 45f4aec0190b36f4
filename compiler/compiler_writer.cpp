#include "compiler_writer.h"

#include "held_names.h"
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
int copyCore(int core, int out)
{
    struct stat info {};
    if (fstat(core, &info) != 0 || lseek(core, 0, SEEK_SET) != 0)
        return errno;
    const CopiedBytes copied = copyBytes(core, out, UINT64_MAX, stop_signals::requested);
    if (!copied.ok || fchmod(out, info.st_mode & 07777) != 0)
        return errno;
    return 0;
}

} // namespace

std::string formatSpriteScriptAll(const ScriptProcessor& processor, const std::vector<ScriptSprite>& sprites,
                                  const std::string& name, const std::string& music, std::size_t limit)
{
    return processor.formatSpriteScript(sprites, name, music, ScriptProcessor::WrittenRecords::all, limit);
}

TemporaryFile::Replacement writeSpriteScriptAll(const ScriptProcessor& processor, const fs::path& path,
                                                const program_folder::FileVersion& read,
                                                const std::vector<ScriptSprite>& sprites, const std::string& name,
                                                const std::string& music, std::error_code& error)
{
    // The file is replaced, not written through: its name may be a link to a user's own script.
    TemporaryFile file(path);
    if (!file.valid() || !writeAll(file.descriptor(), formatSpriteScriptAll(processor, sprites, name, music))) {
        error = {errno, std::generic_category()};
        return TemporaryFile::Replacement::Failed;
    }
    return file.replaceTargetIfUnchanged(read, error);
}

std::string scriptLimitText()
{
    return std::to_string(kMaxScriptRegion >> 20) + " MiB (" + std::to_string(kMaxScriptRegion) + " bytes)";
}

std::optional<std::string> packageScript(const ScriptProcessor& processor, const std::vector<ScriptSprite>& sprites)
{
    // The screensaver reads its script only within this many bytes of the core's end; the
    // text is not made longer than that tells.
    std::string script = formatSpriteScriptAll(processor, sprites, "none", processor.music, kMaxScriptRegion);
    if (script.size() >= kMaxScriptRegion)
        return std::nullopt;
    return script;
}

std::string compileScreensaverDirect(const fs::path& outPath, int core, const fs::path& corePath,
                                     const std::string& script, const std::vector<RecordSource>& records,
                                     std::chrono::milliseconds heldWait)
{
    TemporaryFile output(outPath);
    if (!output.valid())
        return "cannot create a temporary file in " + outPath.parent_path().string() + ": " + std::strerror(errno);

    if (const int error = copyCore(core, output.descriptor()); error != 0)
        return "cannot copy the player core " + corePath.string() + ": " + std::strerror(error);

    // The script and the records go straight after the core's bytes: the same bytes as a
    // temporary script appended to the core, without copying every media byte once more.
    if (!writeAll(output.descriptor(), script))
        return "cannot write " + output.path().string() + ": " + std::strerror(errno);
    const RecordsWritten written = appendRecords(output.descriptor(), records, stop_signals::requested);
    const auto staged = [&] { return (outPath.parent_path() / records[written.record].name).string(); };
    switch (written.result) {
    case RecordsWritten::Result::Written:
        break;
    case RecordsWritten::Result::Stopped:
        return "stopped";
    case RecordsWritten::Result::TargetFailed:
        return "cannot write the media records into " + output.path().string() + ": " + std::strerror(written.error);
    case RecordsWritten::Result::SourceFailed:
        return "cannot read the staged copy " + staged() + ": " + std::strerror(written.error);
    case RecordsWritten::Result::SourceChanged:
        return "the staged copy " + staged() +
               " changed while the screensaver was written (another program cut it short or added to it)";
    }

    if (const std::error_code error = output.replaceTarget(heldWait))
        return error == std::errc::device_or_resource_busy
                   ? "the screensaver file " + outPath.string() + " is held by another build; gave up after " +
                         secondsOf(heldWait)
                   : "cannot write " + outPath.string() + ": " + error.message();
    return {};
}
