// The screensaver package: after the core's bytes come a line break and the script,
// "[interpreter]", the empty dummy record "begin.jpg" and one record per media file,
// each "<image>" + name + the file's bytes + "<end>". No lengths are stored.

#include "effects.h"
#include "file_bytes.h"
#include "script_processor.h"

#include "platform/program_folder/program_folder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Appends the source's bytes to an open stream; false when the source cannot be read.
bool copyInto(std::ofstream& out, const fs::path& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    // An empty source makes operator<< set failbit without writing anything.
    if (in.peek() != std::ifstream::traits_type::eof())
        out << in.rdbuf();
    return !in.bad();
}

void writeRecord(std::ofstream& out, std::string_view marker, std::string_view name)
{
    out.write(marker.data(), static_cast<std::streamsize>(marker.size()));
    out.write(name.data(), static_cast<std::streamsize>(name.size()));
}

void writeEnd(std::ofstream& out) { out.write(kRecordEnd.data(), static_cast<std::streamsize>(kRecordEnd.size())); }

// Little-endian or big-endian unsigned field of an ELF header.
std::uint64_t readField(std::string_view bytes, std::size_t at, std::size_t width, bool littleEndian)
{
    if (at > bytes.size() || width > bytes.size() - at)
        return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (littleEndian ? width - 1 - i : i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// End of a table of `count` entries of `size` bytes at `offset`, without overflow.
std::uint64_t tableEnd(std::uint64_t offset, std::uint64_t count, std::uint64_t size)
{
    if (count != 0 && size > (UINT64_MAX - offset) / count)
        return UINT64_MAX;
    return offset + count * size;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

} // namespace

std::size_t packageStart(std::string_view bytes)
{
    if (bytes.size() < 0x34 || bytes.substr(0, 4) != "\x7f" "ELF")
        return 0;
    const bool is64 = bytes[4] == 2;
    const bool little = bytes[5] != 2;
    if (is64 && bytes.size() < 0x40)
        return 0;

    const std::size_t word = is64 ? 8 : 4;
    const std::uint64_t phoff = readField(bytes, is64 ? 0x20 : 0x1C, word, little);
    const std::uint64_t shoff = readField(bytes, is64 ? 0x28 : 0x20, word, little);
    const std::uint64_t phentsize = readField(bytes, is64 ? 0x36 : 0x2A, 2, little);
    const std::uint64_t phnum = readField(bytes, is64 ? 0x38 : 0x2C, 2, little);
    const std::uint64_t shentsize = readField(bytes, is64 ? 0x3A : 0x2E, 2, little);
    const std::uint64_t shnum = readField(bytes, is64 ? 0x3C : 0x30, 2, little);

    std::uint64_t end = is64 ? 0x40 : 0x34;
    end = std::max({end, tableEnd(phoff, phnum, phentsize), tableEnd(shoff, shnum, shentsize)});

    // Sections and segments whose contents lie past the tables (rare, but possible).
    for (std::uint64_t i = 0; i < shnum && shentsize != 0; ++i) {
        const std::uint64_t at = tableEnd(shoff, i, shentsize);
        if (at >= bytes.size())
            break;
        const std::uint64_t type = readField(bytes, at + 4, 4, little);
        if (type == 8)   // SHT_NOBITS occupies no bytes in the file
            continue;
        const std::uint64_t offset = readField(bytes, at + (is64 ? 0x18 : 0x10), word, little);
        const std::uint64_t size = readField(bytes, at + (is64 ? 0x20 : 0x14), word, little);
        end = std::max(end, saturatingAdd(offset, size));
    }
    for (std::uint64_t i = 0; i < phnum && phentsize != 0; ++i) {
        const std::uint64_t at = tableEnd(phoff, i, phentsize);
        if (at >= bytes.size())
            break;
        const std::uint64_t offset = readField(bytes, at + (is64 ? 0x08 : 0x04), word, little);
        const std::uint64_t size = readField(bytes, at + (is64 ? 0x20 : 0x10), word, little);
        end = std::max(end, saturatingAdd(offset, size));
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(end, bytes.size()));
}

bool isSafeRecordName(std::string_view name)
{
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name != "." && name != kExtractedScriptName;
}

// --- writing -------------------------------------------------------------------------

int ScriptProcessor::appendFile(const fs::path& source, const fs::path& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return -1;
    std::ofstream out(target, std::ios::binary | std::ios::app);
    if (!out)
        return -1;
    if (!copyInto(out, source))
        return -1;
    out.close();
    return out ? 0 : -1;
}

int ScriptProcessor::appendImage(const fs::path& source, const fs::path& target, std::string_view marker,
                                 std::string_view, std::string_view recordName, bool interpreter)
{
    std::ofstream out(target, std::ios::binary | std::ios::app);
    if (!out)
        return -1;
    if (interpreter)
        out.write(kInterpreterMarker.data(), static_cast<std::streamsize>(kInterpreterMarker.size()));
    writeRecord(out, marker, recordName);
    const bool copied = copyInto(out, source);
    writeEnd(out);
    out.close();
    if (!out)
        return -1;
    return copied ? 0 : 1;
}

int ScriptProcessor::appendImages(const fs::path& target, const std::vector<std::string>& sources,
                                  const std::vector<std::string>& recordNames, std::string_view marker,
                                  std::string_view)
{
    std::ofstream out(target, std::ios::binary | std::ios::app);
    if (!out)
        return -1;

    // The dummy record is always empty: it never takes bytes from the writer's folder.
    out.write(kInterpreterMarker.data(), static_cast<std::streamsize>(kInterpreterMarker.size()));
    writeRecord(out, marker, kDummyRecordName);
    writeEnd(out);

    int unreadable = 0;
    std::set<std::string_view> written;
    const std::size_t count = std::min(sources.size(), recordNames.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!written.insert(recordNames[i]).second)
            continue;   // the first source given for a name wins
        writeRecord(out, marker, recordNames[i]);
        if (!copyInto(out, sources[i]))
            ++unreadable;
        writeEnd(out);
    }
    out.close();
    return out ? unreadable : -1;
}

bool ScriptProcessor::compileScreensaver(const fs::path& output, const std::vector<std::string>& sources,
                                         const std::vector<std::string>& recordNames, const fs::path& scriptFile,
                                         bool spriteScript, const std::vector<ScriptSprite>& list,
                                         const Slideshow& show, const CompileDialogs& dialogs) const
{
    const bool scriptWritten = spriteScript ? writeSpriteScript(scriptFile, list, "none", "none")
                                            : writeSlideshowScript(scriptFile, show, "none", "none");
    // A media file that cannot be read still gets its (empty) record.
    bool ok = scriptWritten && appendImages(scriptFile, sources, recordNames, kRecordMarker, kUnusedEndMarker) >= 0;

    const bool directX = dialogs.useDirectX ? dialogs.useDirectX() : true;
    std::error_code error;
    const fs::path core = program_folder::folder() / (directX ? "Ostrel.scr" : "Screensaver.scr");

    ok = ok && fs::copy_file(core, output, fs::copy_options::overwrite_existing, error) && !error;
    ok = ok && appendFile(scriptFile, output) == 0;
    fs::remove(scriptFile, error);
    if (dialogs.showCompiled)
        dialogs.showCompiled(ok ? "Screensaver Compiled!" : "The screensaver could not be compiled.");
    return ok;
}

// --- reading -------------------------------------------------------------------------

bool ScriptProcessor::extractPackage(const fs::path& screensaverFile, const fs::path& folder)
{
    std::string bytes;
    const bool read = readFileBytes(screensaverFile, bytes);
    if (!read)
        bytes.clear();   // an unreadable file gives an empty script and no media
    extractPackageBytes(bytes, folder);
    return read;
}

void ScriptProcessor::extractPackageBytes(std::string_view bytes, const fs::path& folder)
{
    const std::size_t start = packageStart(bytes);
    const std::size_t interpreter = bytes.find(kInterpreterMarker, start);

    // The script: from the last "[sc" before the first "[interpreter]", whitespace dropped.
    std::string script;
    if (interpreter != std::string_view::npos) {
        const std::string_view region = bytes.substr(start, interpreter - start);
        const std::size_t scriptStart = region.rfind("[sc");
        if (scriptStart != std::string_view::npos)
            for (char c : region.substr(scriptStart))
                if (!(c == ' ' || (c >= '\t' && c <= '\r')))
                    script += c;
    }
    {
        std::ofstream out(folder / kExtractedScriptName, std::ios::binary | std::ios::trunc);
        out.write(script.data(), static_cast<std::streamsize>(script.size()));
    }

    if (interpreter != std::string_view::npos) {
        const std::string_view records = bytes.substr(interpreter + kInterpreterMarker.size());
        std::vector<std::string_view> chunks = scanImageChunks(records, kRecordMarker);
        // The empty dummy record only ever served to close a chunk left open by the core.
        if (!chunks.empty() && chunks.front() == std::string("image>").append(kDummyRecordName))
            chunks.erase(chunks.begin());
        writeImageFiles(chunks, folder);
    }
}

void ScriptProcessor::extractImages(const fs::path& file, std::string_view opener, std::string_view,
                                    const fs::path& folder)
{
    std::string bytes;
    if (readFileBytes(file, bytes))
        writeImageFiles(scanImageChunks(bytes, opener), folder);
}

std::vector<std::string_view> ScriptProcessor::scanImageChunks(std::string_view bytes, std::string_view opener)
{
    // A chunk opens at the opener's first three bytes and holds everything after its "<";
    // it closes only at an "<end>" that is followed by the next opener or the end of the data,
    // so media bytes that hold "<en" or "<end>" come back whole.
    const std::string_view openPrefix = opener.substr(0, std::min<std::size_t>(3, opener.size()));
    std::vector<std::string_view> chunks;
    if (openPrefix.empty())
        return chunks;

    std::size_t at = 0;
    while ((at = bytes.find(openPrefix, at)) != std::string_view::npos) {
        const std::size_t chunkStart = at + 1;
        std::size_t end = chunkStart;
        bool closed = false;
        while ((end = bytes.find(kRecordEnd, end)) != std::string_view::npos) {
            const std::size_t after = end + kRecordEnd.size();
            if (after == bytes.size() || bytes.substr(after, opener.size()) == opener) {
                closed = true;
                break;
            }
            ++end;
        }
        if (!closed)
            break;   // a chunk still open at the end of the data is dropped
        chunks.push_back(bytes.substr(chunkStart, end - chunkStart));
        at = end + kRecordEnd.size();
    }
    return chunks;
}

void ScriptProcessor::writeImageFiles(const std::vector<std::string_view>& chunks, const fs::path& folder)
{
    constexpr std::size_t nameStart = 6;   // just after "image>"
    for (std::string_view chunk : chunks) {
        if (chunk.size() <= nameStart)
            continue;
        const std::size_t dot = chunk.find('.', nameStart);
        const std::size_t nameEnd = dot == std::string_view::npos ? chunk.size() : std::min(chunk.size(), dot + 4);
        const std::string_view name = chunk.substr(nameStart, nameEnd - nameStart);
        if (!isSafeRecordName(name))
            continue;
        const std::string_view data = chunk.substr(nameEnd);
        std::ofstream out(folder / std::string(name), std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
}
