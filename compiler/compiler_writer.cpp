#include "compiler_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A new, empty file in `folder` with a name of its own; removed again when it goes out of
// scope unless it was kept.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& folder, const std::string& stem, const std::string& suffix)
    {
        std::string pattern = (folder / (stem + "-XXXXXX" + suffix)).string();
        const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (fd >= 0) {
            close(fd);
            path_ = pattern;
        }
    }
    ~TemporaryFile()
    {
        if (!path_.empty() && !kept_) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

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
    return processor.writeSpriteScript(path, everythingInUse(std::move(sprites)), name, music);
}

std::string compileScreensaverDirect(const ScriptProcessor& processor, const fs::path& outPath,
                                     const fs::path& corePath, const std::vector<std::string>& imagePaths,
                                     const std::vector<std::string>& imageNames,
                                     const std::vector<ScriptSprite>& sprites)
{
    const fs::path folder = outPath.parent_path();
    TemporaryFile output(folder, "." + outPath.filename().string(), ".part");
    if (!output.valid())
        return "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);

    std::error_code error;
    fs::copy_file(corePath, output.path(), fs::copy_options::overwrite_existing, error);
    if (error)
        return "cannot copy the player core " + corePath.string() + ": " + error.message();

    // The script and the records go straight after the core's bytes: the same bytes as a
    // temporary script appended to the core, without copying every media byte once more.
    {
        std::ofstream out(output.path(), std::ios::binary | std::ios::app);
        out << formatSpriteScriptAll(processor, sprites, "none", processor.music);
        if (!out.flush())
            return "cannot write " + output.path().string();
    }
    if (ScriptProcessor::appendImages(output.path(), imagePaths, imageNames, kRecordMarker, kUnusedEndMarker) < 0)
        return "cannot write the media records into " + output.path().string();

    // The copy keeps the core's permissions, run bit included: the screensaver file is a program.
    fs::rename(output.path(), outPath, error);
    if (error)
        return "cannot write " + outPath.string() + ": " + error.message();
    output.keep();
    return {};
}
