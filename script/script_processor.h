#pragma once
// One screensaver script as read or to be written, with the reader, the writers and the
// package operations (writing records after a core, extracting them again).

#include "file_transfer.h"
#include "records.h"
#include "script_tokens.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Which records of a package extraction writes, by name (a bare file name).
using RecordFilter = std::function<bool(std::string_view name)>;
// Told a package's script (as extraction writes it) before its records are read; the filter
// it gives chooses the records (all of them when it gives none).
using RecordChooser = std::function<RecordFilter(std::string_view script)>;

// The two questions that building a screensaver in one call asks of its user.
struct CompileDialogs {
    // "Would you like to compile your screensaver using the DirectX version?"; true for Yes.
    std::function<bool()> useDirectX;
    // Shows "Screensaver Compiled!".
    std::function<void(const std::string&)> showCompiled;
};

class ScriptProcessor {
public:
    int errorFlag = 0;     // 1 after a read that found a structural defect
    int bgRed = 0;
    int bgBlue = 0;
    int bgGreen = 0;
    int mode = 0;          // 1 after a sprite script, 0 after a slideshow script
    std::vector<ScriptSprite> sprites;
    std::string name;
    std::string music;
    std::string outputFile = "screensaver1.scr";
    std::string corePath;
    Slideshow slideshow;
    // Asked now and then while a script is read (a hostile one holds millions of tokens):
    // once it says so the read ends with nothing read and errorFlag 1, as for a defect.
    StopCheck stop;

    // --- reading ---------------------------------------------------------------------
    // Reads the script file; a file that cannot be read counts as a defective script.
    void inputScript(const std::filesystem::path& fileName);
    // Reads a script held in memory (the bytes of a script file).
    void inputScriptText(std::string_view raw);
    // The tokens of a text, as views into it: the text must outlive them.
    static ScriptTokens tokenizeScript(std::string_view text);
    std::vector<ScriptSprite> parseSpriteScript(const ScriptTokens& tokens);
    Slideshow parseSlideshowScript(const ScriptTokens& tokens);
    // The library's debug log; switched off.
    static void logMessage(std::string_view) {}

    // --- writing ---------------------------------------------------------------------
    // The writers return false when the file could not be written.
    bool writeSpriteScript(const std::filesystem::path& fileName, const std::vector<ScriptSprite>& list,
                           std::string scrName, std::string scrMusic, int flag = 0) const;
    bool writeSlideshowScript(const std::filesystem::path& fileName, Slideshow show,
                              std::string scrName, std::string scrMusic, int flag = 0) const;
    // The library's writer leaves out sprites and paths not in use and skipped points; the
    // compiler's writes every record (every path as in use, no point skipped). The text ends
    // early, cut off, once it is longer than `limit` (for a caller that refuses such texts).
    enum class WrittenRecords { inUse, all };
    std::string formatSpriteScript(const std::vector<ScriptSprite>& list, std::string scrName, std::string scrMusic,
                                   WrittenRecords which = WrittenRecords::inUse,
                                   std::size_t limit = std::string::npos) const;
    std::string formatSlideshowScript(Slideshow show, std::string scrName,
                                      std::string scrMusic) const;
    bool buildScreensaverFile(const std::filesystem::path& scriptFile,
                              const std::filesystem::path& coreFile) const;

    // --- the package -----------------------------------------------------------------
    static int appendFile(const std::filesystem::path& source, const std::filesystem::path& target);
    static int appendImage(const std::filesystem::path& source, const std::filesystem::path& target,
                           std::string_view marker, std::string_view endMarker,
                           std::string_view recordName, bool interpreter);
    // Writes "[interpreter]", the empty dummy record, then one record per distinct name.
    // Returns -1 when the target cannot be written (errno tells why), else the number of unreadable sources
    // (their records are written without bytes). `stopRequested`, when given, is asked
    // before each record; once it says yes the records after are left out.
    static int appendImages(const std::filesystem::path& target,
                            const std::vector<std::string>& sources,
                            const std::vector<std::string>& recordNames,
                            std::string_view marker, std::string_view endMarker,
                            const std::function<bool()>& stopRequested = {});
    bool compileScreensaver(const std::filesystem::path& output,
                            const std::vector<std::string>& sources,
                            const std::vector<std::string>& recordNames,
                            const std::filesystem::path& scriptFile, bool spriteScript,
                            const std::vector<ScriptSprite>& list, const Slideshow& show,
                            const CompileDialogs& dialogs) const;

    // Writes the package's script as "tempScript.scc" and each record as a file, all into
    // `folder`; returns false when the screensaver file could not be read, or when `stop`
    // ended the extraction early (records whole by then stay, the one being written goes).
    // `chooser`, when given, is told the script before any record is read, and the filter it
    // gives decides which records are written.
    static bool extractPackage(const std::filesystem::path& screensaverFile,
                               const std::filesystem::path& folder, const StopCheck& stop = {},
                               const RecordChooser& chooser = {});
    static void extractPackageBytes(std::string_view bytes, const std::filesystem::path& folder);
    static void extractImages(const std::filesystem::path& file, std::string_view opener,
                              std::string_view closer, const std::filesystem::path& folder);
    // The chunks are views into `bytes`; each begins "image>" and ends before its "<end>".
    static std::vector<std::string_view> scanImageChunks(std::string_view bytes, std::string_view opener);
    // Writes each chunk whose name is a bare file name into `folder`; others are skipped.
    static void writeImageFiles(const std::vector<std::string_view>& chunks,
                                const std::filesystem::path& folder);

    // --- accessors -------------------------------------------------------------------
    std::string getName() const { return name; }
    std::string getMusic() const { return music; }
    std::vector<ScriptSprite> getSprites() const { return sprites; }
    Slideshow getSlideshow() const { return slideshow; }
    void setOutputFile(std::string file) { outputFile = std::move(file); }
    void setCorePath(std::string path) { corePath = std::move(path); }
    static void discardTokens(const std::vector<std::string>&) {}
};

// Markers and names of the package format.
inline constexpr std::string_view kScriptMarker = "[scrScript]";
inline constexpr std::string_view kSlideshowMarker = "[Slideshow]";
inline constexpr std::string_view kInterpreterMarker = "[interpreter]";
inline constexpr std::string_view kRecordMarker = "<image>";
inline constexpr std::string_view kRecordEnd = "<end>";
inline constexpr std::string_view kUnusedEndMarker = "</image>";
inline constexpr std::string_view kDummyRecordName = "begin.jpg";
inline constexpr std::string_view kExtractedScriptName = "tempScript.scc";

// Longest stretch between the executable image and "[interpreter]" that extraction reads as
// the script region. The editor writes some fifty bytes a point and a few hundred a sprite:
// a show of a thousand sprites on paths of a hundred points each stays under 8 MiB. Beyond
// that the package has no script (and so no show), rather than a region gathered into memory
// whole, however large.
inline constexpr std::uint64_t kMaxScriptRegion = std::uint64_t{8} << 20;

// A record for appendRecords: its name (kept alive by the caller) and an open file of its
// bytes, read from its start, which must give exactly `size` bytes; no file (fd -1) for a
// record without bytes.
struct RecordSource {
    std::string_view name;
    int fd = -1;
    std::uint64_t size = 0;
};

struct RecordsWritten {
    enum class Result {
        Written,
        TargetFailed,    // a write failed (errno in `error`)
        SourceFailed,    // a read of `record` failed (errno in `error`)
        SourceChanged,   // `record` gave fewer or more bytes than its size
        Stopped,         // a stop was asked for
    };
    Result result = Result::Written;
    std::size_t record = 0;
    int error = 0;
};

// Appends "[interpreter]", the empty dummy record and one record per source, in order (their
// names distinct), to the open file `target` at its position. A source whose bytes are not
// what they were when it was measured (cut short, grown) ends the writing, and so does a stop,
// looked for before each record and between the steps of copying one.
RecordsWritten appendRecords(int target, const std::vector<RecordSource>& records, const StopCheck& stop);

// Where the package appended to an executable begins: the end of the executable image
// for an ELF file (so the program's own marker literals are never read as records),
// 0 for anything else.
std::size_t packageStart(std::string_view bytes);
// True for a record name that extraction may write: a bare file name, and not the name
// of the extracted script.
bool isSafeRecordName(std::string_view name);

// ScriptProcessor::extractPackage reading the file in blocks of `blockSize` bytes (at least
// BlockReader::kLeastBlockSize); tests cross block boundaries often with small ones.
bool extractPackageInBlocks(const std::filesystem::path& screensaverFile, const std::filesystem::path& folder,
                            std::size_t blockSize, const StopCheck& stop = {}, const RecordChooser& chooser = {});
