// Writing sprite and slideshow scripts. The file gets the text that the original program
// wrote in text mode: one CR LF in front of the first token, every field followed by "&".

#include "effects.h"
#include "script_processor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>

namespace {

// A number as the stream writes it by default (at most six significant digits, 12.5 as
// "12.5"), except that a whole number is written with all its digits and no decimal point:
// the reader takes whole numbers, and "1.23457e+06" would read back as 1.
// Independent of the user's locale.
std::string formatNumber(double value)
{
    // Every number is written into a fixed buffer with std::to_chars, which ignores the user's
    // locale, so a file written on one machine reads the same on another.
    std::array<char, 64> buffer{};
    // A number is treated as whole only if it is finite, has no fraction and is below 1e15, so the
    // cast to long long cannot overflow: 1234567.0 becomes "1234567" and 12.5 goes to the
    // six-digit general form, giving "12.5".
    const bool whole = std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15;
    const auto result = whole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                              static_cast<long long>(value))
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::general, 6);
    return std::string(buffer.data(), result.ptr);
}

// Appends each field to the string it refers to, followed by its "&" terminator; the string must
// outlive the writer.
class FieldWriter {
public:
    explicit FieldWriter(std::string& out) : out_(out) {}
    FieldWriter& operator<<(std::string_view text)
    {
        out_ += text;
        out_ += '&';
        return *this;
    }
    FieldWriter& operator<<(int value) { return *this << std::string_view(std::to_string(value)); }
    FieldWriter& operator<<(double value) { return *this << std::string_view(formatNumber(value)); }
    // A float is widened and written through formatNumber, so 3.0f becomes "3".
    FieldWriter& operator<<(float value) { return *this << static_cast<double>(value); }
    // A point's effect table.
    FieldWriter& effects(const EffectTable& table, std::size_t limit)
    {
        appendEffects(out_, table, limit);
        out_ += '&';
        return *this;
    }
    // A value whose spaces travel as "+".
    FieldWriter& spaced(std::string_view text)
    {
        // Only the bytes this field added (its text and its "&") are rewritten, so spaces in
        // earlier fields are left as they are.
        const std::size_t start = out_.size();
        *this << text;
        std::replace(out_.begin() + static_cast<std::ptrdiff_t>(start), out_.end(), ' ', '+');
        return *this;
    }

private:
    std::string& out_;
};

void spacesToPlus(std::string& text) { replaceChar(text, ' ', '+'); }

bool writeFile(const std::filesystem::path& fileName, const std::string& text)
{
    // Binary mode writes the leading CR LF byte for byte, and trunc drops whatever the file held
    // before.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the stream, so the check below also catches a write that failed on flush.
    out.close();
    return static_cast<bool>(out);
}

} // namespace

std::string ScriptProcessor::formatSpriteScript(const std::vector<ScriptSprite>& list, std::string scrName,
                                                std::string scrMusic, WrittenRecords which, std::size_t limit) const
{
    // In "all" mode every sprite, path and point is written; otherwise only sprites and paths in
    // use and points not marked skip.
    const bool all = which == WrittenRecords::all;
    spacesToPlus(scrName);
    spacesToPlus(scrMusic);

    std::string text = "\r\n";
    FieldWriter out(text);
    // The last header field is the size of the whole list, counted before any sprite is skipped
    // below.
    out << kScriptMarker << scrName << scrMusic << bgRed << bgBlue << bgGreen
        << static_cast<int>(list.size());

    // The records are written as they stand (no copy of the list is made: it may be large),
    // their names with spaces as "+".
    for (const ScriptSprite& sprite : list) {
        // The limit is checked only before each sprite and each point, so the returned text can
        // pass the limit by up to one record.
        if (text.size() > limit)
            return text;
        // A sprite with an empty name is dropped even in "all" mode.
        if ((!all && sprite.inUse == 0) || sprite.name.empty())
            continue;
        // This counts exactly the paths the loop below writes. The reader hands paths to sprites
        // by these counts alone, so a wrong count would move every later path to the wrong sprite.
        int pathCount = 0;
        for (const ScriptPath& path : sprite.paths)
            pathCount += all || path.inUse != 0;
        out << "<Sprite>";
        out.spaced(sprite.name).spaced(sprite.image) << sprite.speed << pathCount << sprite.width << sprite.height;
        out.spaced(sprite.description);

        for (const ScriptPath& path : sprite.paths) {
            if (!all && path.inUse == 0)
                continue;
            // Counts exactly the points written below, for the same reason as the path count.
            int pointCount = 0;
            for (const ScriptPoint& point : path.points)
                pointCount += all || !point.skip;
            // In "all" mode the in-use field is written as 1, so every written path reads back as
            // in use.
            out << "<Path>" << pointCount << (all ? 1 : path.inUse);
            out.spaced(path.name);
            for (const ScriptPoint& point : path.points) {
                if (text.size() > limit)
                    return text;
                if (!all && point.skip)
                    continue;
                out << "<Point>";
                // The skip field is always written as 0, so points written in "all" mode read back
                // as not skipped.
                out.effects(point.effects, limit) << point.auxA << point.auxB << 0 << point.x << point.y;
                out.spaced(point.sound);
            }
        }
    }
    return text;
}

// The show is taken by value, so replacing spaces with "+" in the slide texts leaves the caller's
// slides unchanged; image names are not converted.
std::string ScriptProcessor::formatSlideshowScript(Slideshow show, std::string scrName,
                                                   std::string scrMusic) const
{
    spacesToPlus(scrName);
    spacesToPlus(scrMusic);
    for (ScriptSlide& slide : show.slides) {
        spacesToPlus(slide.text1);
        spacesToPlus(slide.text2);
    }

    std::string text = "\r\n";
    FieldWriter out(text);
    out << kScriptMarker << kSlideshowMarker << scrName << scrMusic << bgRed << bgBlue << bgGreen
        << show.count;
    for (const ScriptSlide& slide : show.slides)
        out << slide.image << slide.value2 << slide.value1 << slide.value4 << slide.value6
            << formatEffects(slide.effects) << slide.text1 << slide.text2;
    return text;
}

bool ScriptProcessor::writeSpriteScript(const std::filesystem::path& fileName, const std::vector<ScriptSprite>& list,
                                        std::string scrName, std::string scrMusic, int) const
{
    // The unnamed int is ignored, and the call leaves formatSpriteScript's record choice and limit
    // at their declared defaults.
    return writeFile(fileName, formatSpriteScript(list, std::move(scrName), std::move(scrMusic)));
}

bool ScriptProcessor::writeSlideshowScript(const std::filesystem::path& fileName, Slideshow show,
                                           std::string scrName, std::string scrMusic, int flag) const
{
    const bool written =
        writeFile(fileName, formatSlideshowScript(std::move(show), std::move(scrName), std::move(scrMusic)));
    // With a nonzero flag the result is whether the screensaver was built; otherwise it is whether
    // the script was written.
    if (written && flag != 0)
        return buildScreensaverFile(fileName, corePath);
    return written;
}

bool ScriptProcessor::buildScreensaverFile(const std::filesystem::path& scriptFile,
                                           const std::filesystem::path& coreFile) const
{
    std::error_code error;
    // The core is copied over outputFile, replacing any earlier output, and the script is then
    // appended to it; the build succeeds only when appendFile returns 0.
    std::filesystem::copy_file(coreFile, outputFile, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return false;
    return appendFile(scriptFile, outputFile) == 0;
}
