// The screensaver package: after the core's bytes come a line break and the script,
// "[interpreter]", the empty dummy record "begin.jpg" and one record per media file,
// each "<image>" + name + the file's bytes + "<end>". No lengths are stored.

#include "effects.h"
#include "file_bytes.h"
#include "file_transfer.h"
#include "record_files.h"
#include "script_processor.h"

#include "platform/program_folder/program_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file opened for appending records: the position at its end, but not opened in append
// mode, which would keep the kernel from copying into it. Or a file its caller opened, written
// at its position and left open.
class AppendTarget {
public:
    explicit AppendTarget(const fs::path& target)
        : fd_(::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)), owned_(true)
    {
        if (fd_ >= 0 && lseek(fd_, 0, SEEK_END) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    explicit AppendTarget(int fd) : fd_(fd), owned_(false) {}
    ~AppendTarget()
    {
        if (owned_ && fd_ >= 0)
            ::close(fd_);
    }
    AppendTarget(const AppendTarget&) = delete;
    AppendTarget& operator=(const AppendTarget&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool ok() const { return ok_; }
    bool write(std::string_view bytes)
    {
        if (ok_ && !writeAll(fd_, bytes))
            failed();
        return ok_;
    }
    // Appends the source's bytes; false when the source cannot be read (a failed write is
    // kept for close()).
    bool copy(const fs::path& source, const StopCheck& stop)
    {
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return false;
        const bool read = copyFrom(in, UINT64_MAX, stop).readFailed == false;
        ::close(in);
        return read;
    }
    // Appends up to `limit` bytes of `in` from its position on.
    CopiedBytes copyFrom(int in, std::uint64_t limit, const StopCheck& stop)
    {
        if (!ok_)
            return {};
        const CopiedBytes copied = copyBytes(in, fd_, limit, stop);
        if (!copied.ok && !copied.readFailed)
            failed();
        return copied;
    }
    // True when every write went through; else errno tells why the first one failed.
    bool close()
    {
        if (owned_ && fd_ >= 0) {
            if (::close(fd_) != 0 && ok_)
                failed();
            fd_ = -1;
        }
        if (!ok_)
            errno = error_;
        return ok_;
    }

private:
    void failed()
    {
        ok_ = false;
        error_ = errno;
    }

    int fd_ = -1;
    bool owned_ = true;
    bool ok_ = true;
    int error_ = 0;
};

void writeRecord(AppendTarget& out, std::string_view marker, std::string_view name)
{
    out.write(marker);
    out.write(name);
}

// Little-endian or big-endian unsigned field of an ELF header, read through `readAt`
// (offset, length -> the bytes there, fewer at the end); 0 beyond the data.
template <typename ReadAt>
std::uint64_t readField(ReadAt& readAt, std::uint64_t at, std::size_t width, bool littleEndian)
{
    const std::string_view bytes = readAt(at, width);
    if (bytes.size() < width)
        return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[littleEndian ? width - 1 - i : i]);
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

// The end of the executable image at the start of data of `size` bytes read through
// `readAt`; 0 when the data do not begin with one.
template <typename ReadAt>
std::uint64_t executableImageEnd(std::uint64_t size, ReadAt readAt)
{
    const std::string_view ident = readAt(0, 6);
    if (size < 0x34 || ident.size() < 6 || ident.substr(0, 4) != "\x7f" "ELF")
        return 0;
    const bool is64 = ident[4] == 2;
    const bool little = ident[5] != 2;
    if (is64 && size < 0x40)
        return 0;

    const std::size_t word = is64 ? 8 : 4;
    const std::uint64_t phoff = readField(readAt, is64 ? 0x20 : 0x1C, word, little);
    const std::uint64_t shoff = readField(readAt, is64 ? 0x28 : 0x20, word, little);
    const std::uint64_t phentsize = readField(readAt, is64 ? 0x36 : 0x2A, 2, little);
    const std::uint64_t phnum = readField(readAt, is64 ? 0x38 : 0x2C, 2, little);
    const std::uint64_t shentsize = readField(readAt, is64 ? 0x3A : 0x2E, 2, little);
    const std::uint64_t shnum = readField(readAt, is64 ? 0x3C : 0x30, 2, little);

    std::uint64_t end = is64 ? 0x40 : 0x34;
    end = std::max({end, tableEnd(phoff, phnum, phentsize), tableEnd(shoff, shnum, shentsize)});

    // Sections and segments whose contents lie past the tables (rare, but possible).
    for (std::uint64_t i = 0; i < shnum && shentsize != 0; ++i) {
        const std::uint64_t at = tableEnd(shoff, i, shentsize);
        if (at >= size)
            break;
        const std::uint64_t type = readField(readAt, at + 4, 4, little);
        if (type == 8)   // SHT_NOBITS occupies no bytes in the file
            continue;
        const std::uint64_t offset = readField(readAt, at + (is64 ? 0x18 : 0x10), word, little);
        const std::uint64_t length = readField(readAt, at + (is64 ? 0x20 : 0x14), word, little);
        end = std::max(end, saturatingAdd(offset, length));
    }
    for (std::uint64_t i = 0; i < phnum && phentsize != 0; ++i) {
        const std::uint64_t at = tableEnd(phoff, i, phentsize);
        if (at >= size)
            break;
        const std::uint64_t offset = readField(readAt, at + (is64 ? 0x08 : 0x04), word, little);
        const std::uint64_t length = readField(readAt, at + (is64 ? 0x20 : 0x10), word, little);
        end = std::max(end, saturatingAdd(offset, length));
    }
    return std::min(end, size);
}

} // namespace

std::size_t packageStart(std::string_view bytes)
{
    return static_cast<std::size_t>(executableImageEnd(bytes.size(), [&](std::uint64_t at, std::size_t length) {
        return at < bytes.size() ? bytes.substr(static_cast<std::size_t>(at), length) : std::string_view();
    }));
}

bool isSafeRecordName(std::string_view name)
{
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name != "." && name != kExtractedScriptName;
}

// --- writing -------------------------------------------------------------------------

int ScriptProcessor::appendFile(const fs::path& source, const fs::path& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return -1;
    AppendTarget out(target);
    const bool copied = out.isOpen() && !out.copyFrom(in, UINT64_MAX, {}).readFailed;
    ::close(in);
    return out.isOpen() && out.close() && copied ? 0 : -1;
}

int ScriptProcessor::appendImage(const fs::path& source, const fs::path& target, std::string_view marker,
                                 std::string_view, std::string_view recordName, bool interpreter)
{
    AppendTarget out(target);
    if (!out.isOpen())
        return -1;
    if (interpreter)
        out.write(kInterpreterMarker);
    writeRecord(out, marker, recordName);
    const bool copied = out.copy(source, {});
    out.write(kRecordEnd);
    if (!out.close())
        return -1;
    return copied ? 0 : 1;
}

namespace {

// "[interpreter]" and the dummy record, which is always empty: it never takes bytes from the
// writer's folder.
void writeDummyRecord(AppendTarget& out, std::string_view marker)
{
    out.write(kInterpreterMarker);
    writeRecord(out, marker, kDummyRecordName);
    out.write(kRecordEnd);
}

} // namespace

int ScriptProcessor::appendImages(const fs::path& target, const std::vector<std::string>& sources,
                                  const std::vector<std::string>& recordNames, std::string_view marker,
                                  std::string_view, const std::function<bool()>& stopRequested)
{
    AppendTarget out(target);
    if (!out.isOpen())
        return -1;
    writeDummyRecord(out, marker);

    int unreadable = 0;
    std::set<std::string_view> written;
    const std::size_t count = std::min(sources.size(), recordNames.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (stopRequested && stopRequested())
            break;
        if (!written.insert(recordNames[i]).second)
            continue;   // the first source given for a name wins
        writeRecord(out, marker, recordNames[i]);
        if (!out.copy(sources[i], {}))
            ++unreadable;
        out.write(kRecordEnd);
    }
    return out.close() ? unreadable : -1;
}

RecordsWritten appendRecords(int target, const std::vector<RecordSource>& records, const StopCheck& stop)
{
    AppendTarget out(target);
    writeDummyRecord(out, kRecordMarker);
    for (std::size_t i = 0; i < records.size() && out.ok(); ++i) {
        const RecordSource& record = records[i];
        if (stop && stop())
            return {RecordsWritten::Result::Stopped, i};
        writeRecord(out, kRecordMarker, record.name);
        if (record.fd >= 0) {
            if (lseek(record.fd, 0, SEEK_SET) != 0)
                return {RecordsWritten::Result::SourceFailed, i, errno};
            // One byte past the size tells a file that grew.
            const CopiedBytes copied = out.copyFrom(record.fd, record.size + 1, stop);
            if (copied.stopped)
                return {RecordsWritten::Result::Stopped, i};
            if (copied.readFailed)
                return {RecordsWritten::Result::SourceFailed, i, errno};
            if (out.ok() && copied.bytes != record.size)
                return {RecordsWritten::Result::SourceChanged, i};
        }
        out.write(kRecordEnd);
    }
    if (!out.ok()) {
        out.close();
        return {RecordsWritten::Result::TargetFailed, 0, errno};
    }
    return {};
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

namespace {

constexpr std::size_t kNameStart = 6;   // a chunk begins "image>", its name after that
// Bytes after a record's "<end>" that tell whether it closes the record: the next "<image>".
constexpr std::size_t kCloseLength = kRecordEnd.size() + kRecordMarker.size();
// Longer names are no file names: a chunk whose name does not end within this many bytes
// is passed over.
constexpr std::size_t kLongestName = 4096;

// Where the name of a chunk ends: the third character after its first "." (the name begins
// after "image>"), clipped to the chunk, or the whole chunk when it holds no ".". `head` is
// the start of the chunk, or all of it when `whole`; npos when the name does not end within
// the head.
std::size_t nameEndOf(std::string_view head, bool whole)
{
    const std::size_t dot = head.find('.', kNameStart);
    if (dot == std::string_view::npos)
        return whole ? head.size() : std::string_view::npos;
    if (whole)
        return std::min(head.size(), dot + 4);
    return dot + 4 <= head.size() ? dot + 4 : std::string_view::npos;
}

// Creates (or replaces) the file of a record; false when it cannot be written.
bool writeRecordFile(const fs::path& file, std::string_view data)
{
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0)
        return false;
    const bool written = writeAll(out, data);
    return ::close(out) == 0 && written;
}

// Whether a record of this name is written: a bare file name the filter (if any) takes.
bool wanted(std::string_view name, const RecordFilter& filter)
{
    return isSafeRecordName(name) && (!filter || filter(name));
}

// Writes a whole chunk whose name is a bare file name the filter takes; others are skipped.
void writeChunk(std::string_view chunk, RecordFiles& files, const RecordFilter& filter = {})
{
    if (chunk.size() <= kNameStart)
        return;
    const std::size_t nameEnd = nameEndOf(chunk, true);
    const std::string_view name = chunk.substr(kNameStart, nameEnd - kNameStart);
    if (wanted(name, filter))
        files.writeWhole(name, chunk.substr(nameEnd));
}

// Where the chunk whose bytes go on from `at` closes: the first "<end>" followed by the next
// "<image>" or by the end of the data. The bytes before it go to `out` (when there is one) as
// they are passed. npos when the data end first.
std::uint64_t streamToClose(BlockReader& in, std::uint64_t at, RecordFiles* out)
{
    for (;;) {
        const std::string_view window = in.at(at, kCloseLength);
        if (window.empty())
            return std::string_view::npos;
        const bool last = in.endsAt(at, window.size());
        std::size_t keep = window.size() >= kRecordEnd.size() ? window.size() - (kRecordEnd.size() - 1) : 0;
        for (std::size_t from = 0;;) {
            const std::size_t end = findInBytes(window, kRecordEnd, from);
            if (end == std::string_view::npos)
                break;
            const std::size_t after = end + kRecordEnd.size();
            if (after == window.size() && last) {
                if (out != nullptr)
                    out->append(window.substr(0, end));
                return at + end;
            }
            if (after + kRecordMarker.size() <= window.size()) {
                if (window.substr(after, kRecordMarker.size()) == kRecordMarker) {
                    if (out != nullptr)
                        out->append(window.substr(0, end));
                    return at + end;
                }
            } else if (!last) {
                keep = end;   // what follows it is in the next window
                break;
            }
            from = end + 1;
        }
        if (last || in.failed())
            return std::string_view::npos;   // a chunk still open at the end is dropped
        if (out != nullptr)
            out->append(window.substr(0, keep));
        at += keep;
    }
}

// Writes every record of the package from `at` on, reading the bytes once, in blocks, and
// writing each record straight from them.
void extractRecords(BlockReader& in, std::uint64_t at, RecordFiles& files, const RecordFilter& filter)
{
    const std::string_view openPrefix = kRecordMarker.substr(0, 3);
    bool first = true;
    for (;;) {
        // Records of a few bytes each can follow one another by the hundred thousand within
        // one block: a stop is looked for at every one.
        if (in.stopped())
            return;
        const std::uint64_t open = in.find(openPrefix, at);
        if (open == std::string_view::npos)
            return;
        const std::uint64_t chunkStart = open + 1;
        // The chunk's head: room for a name, and for the end of a short chunk. A close found
        // in it counts where the bytes that tell it (the next "<image>") lie in it too.
        std::string_view head = in.at(chunkStart, kLongestName + kCloseLength);
        head = head.substr(0, std::min(head.size(), kLongestName + kCloseLength));
        const bool headIsAll = in.endsAt(chunkStart, head.size());
        const std::size_t reliable = headIsAll ? head.size() : head.size() - (kCloseLength - 1);
        BlockReader headReader(head);
        const std::uint64_t close = streamToClose(headReader, 0, nullptr);
        if (close != std::string_view::npos && close < reliable) {
            // A short chunk, whole in the head.
            const std::string_view chunk = head.substr(0, static_cast<std::size_t>(close));
            // The empty dummy record only ever served to close a chunk left open by the core.
            if (!(first && chunk == std::string("image>").append(kDummyRecordName)))
                writeChunk(chunk, files, filter);
            first = false;
            at = chunkStart + close + kRecordEnd.size();
            continue;
        }
        first = false;
        if (headIsAll)
            return;   // the data end inside the chunk
        // A long chunk: its name lies in the head, its bytes are written as they are read.
        const std::string_view known = head.substr(0, reliable);
        const std::size_t nameEnd = nameEndOf(known, false);
        const bool named =
            nameEnd != std::string_view::npos && wanted(known.substr(kNameStart, nameEnd - kNameStart), filter);
        if (named)
            files.begin(known.substr(kNameStart, nameEnd - kNameStart));
        const std::uint64_t dataStart = chunkStart + (nameEnd != std::string_view::npos ? nameEnd : kNameStart);
        const std::uint64_t end = streamToClose(in, dataStart, named ? &files : nullptr);
        if (end == std::string_view::npos) {
            if (named)
                files.abandon();   // never closed: the record is dropped
            return;
        }
        if (named)
            files.finish();
        at = end + kRecordEnd.size();
    }
}

// The script (from the last "[sc" before the first "[interpreter]" after the executable
// image, whitespace dropped) into "tempScript.scc", then the records. A package whose
// "[interpreter]" lies further than kMaxScriptRegion past the image has no script.
void extractFrom(BlockReader& in, std::uint64_t start, const fs::path& folder, RecordFiles& files,
                 const RecordChooser& chooser = {})
{
    std::string region;
    const std::uint64_t interpreter = in.find(kInterpreterMarker, start, &region, kMaxScriptRegion);
    std::string script;
    if (interpreter != std::string_view::npos) {
        const std::size_t scriptStart = region.rfind("[sc");
        if (scriptStart != std::string::npos)
            for (char c : std::string_view(region).substr(scriptStart))
                if (!(c == ' ' || (c >= '\t' && c <= '\r')))
                    script += c;
    }
    writeRecordFile(folder / kExtractedScriptName, script);
    const RecordFilter filter = chooser ? chooser(script) : RecordFilter();
    if (interpreter != std::string_view::npos && !in.stopped())
        extractRecords(in, interpreter + kInterpreterMarker.size(), files, filter);
}

} // namespace

bool ScriptProcessor::extractPackage(const fs::path& screensaverFile, const fs::path& folder, const StopCheck& stop,
                                     const RecordChooser& chooser)
{
    return extractPackageInBlocks(screensaverFile, folder, BlockReader::kBlockSize, stop, chooser);
}

bool extractPackageInBlocks(const fs::path& screensaverFile, const fs::path& folder, std::size_t blockSize,
                            const StopCheck& stop, const RecordChooser& chooser)
{
    // Straight from the file: read once, in large blocks, each record written from them on a
    // thread of its own while the next block is read.
    // The writer is made first, so that it outlives the reader, which waits for it.
    RecordFiles files(folder, RecordFiles::Writer::ownThread, stop);
    BlockReader in(blockSize, &files, stop);
    if (!in.open(screensaverFile)) {
        writeRecordFile(folder / kExtractedScriptName, {});   // an empty script and no media
        return false;
    }
    // Where the executable image ends is read from its headers alone.
    std::string scratch;
    struct stat seen;
    const std::uint64_t size = fstat(in.descriptor(), &seen) == 0 && S_ISREG(seen.st_mode)
                                   ? static_cast<std::uint64_t>(seen.st_size) : 0;
    const std::uint64_t start = executableImageEnd(size, [&](std::uint64_t at, std::size_t length) {
        scratch.resize(length);
        const ssize_t got = pread(in.descriptor(), scratch.data(), length, static_cast<off_t>(at));
        return std::string_view(scratch.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    });
    extractFrom(in, start, folder, files, chooser);
    return !in.failed() && !in.stopped();
}

void ScriptProcessor::extractPackageBytes(std::string_view bytes, const fs::path& folder)
{
    RecordFiles files(folder, RecordFiles::Writer::callingThread);
    BlockReader in(bytes);
    extractFrom(in, packageStart(bytes), folder, files);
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
    while ((at = findInBytes(bytes, openPrefix, at)) != std::string_view::npos) {
        const std::size_t chunkStart = at + 1;
        std::size_t end = chunkStart;
        bool closed = false;
        while ((end = findInBytes(bytes, kRecordEnd, end)) != std::string_view::npos) {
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
    RecordFiles files(folder, RecordFiles::Writer::callingThread);
    for (std::string_view chunk : chunks)
        writeChunk(chunk, files);
}
