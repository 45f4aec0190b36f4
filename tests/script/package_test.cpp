/*
 * Checks the screensaver package both ways. Building appends core bytes, the script,
 * "[interpreter]", an empty "begin.jpg" record and one "<image>" record per media file. Extracting
 * turns a package back into "tempScript.scc" plus the media files. Each test works in its own
 * TempFolder, builds a package with buildPackage, appendImages or plain text, then extracts it
 * with extractPackage, extractPackageBytes or extractPackageInBlocks and compares the folder's
 * listing and bytes. Further tests cover packageStart on ELF and other data, the size limit on the
 * script region, and the record filter that the script chooses.
 */
#include "script/effects.h"
#include "script/script_processor.h"
#include "support/process_io.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testing_support::filesIn;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// A header-only script with the line break that stands before the script in a package; the
// extraction tests expect tempScript.scc to hold it without that leading "\r\n".
const std::string kScript = "\r\n[scrScript]&none&|1&255&255&255&0&";

// Media whose bytes hold everything that could confuse a reader that looks for markers.
std::string trickyBytes()
{
    // The explicit length lets the string hold bytes after the leading NUL, where the C-string
    // constructor would stop at once.
    std::string bytes("\0\r\n \t<en<end<end>[int[interpreter]<im<image>x\0\xff", 45);
    bytes += "<end>";
    // A long run of zero bytes and then more marker text, so a reader must not take an "<end>"
    // inside the data for the record's end.
    bytes += std::string(300, '\0');
    bytes += "trailing <end>! end";
    return bytes;
}

struct Package {
    TempFolder folder;
    fs::path file;
};

// Writes core bytes, the script and the records the way the compiler does.
void buildPackage(const fs::path& file, std::string_view core, const std::vector<std::string>& sources,
                  const std::vector<std::string>& names)
{
    // The core goes first, the script is appended in binary append mode, and only then the
    // records. A failed ASSERT in this void helper returns only from the helper, so the calling
    // test goes on.
    writeFile(file, core);
    std::ofstream(file, std::ios::binary | std::ios::app) << kScript;
    // appendImages returns how many sources it could not read, so 0 means every record got its
    // file's bytes.
    ASSERT_EQ(ScriptProcessor::appendImages(file, sources, names, kRecordMarker, kUnusedEndMarker), 0);
}

TEST(Package, WritesTheDocumentedLayout)
{
    TempFolder folder;
    writeFile(folder / "a.jpg", "abc");
    // The record's name is followed directly by the file's bytes with no separator, e.g.
    // "<image>a.jpgabc<end>" for a.jpg holding "abc".
    buildPackage(folder / "out.scr", "CORE", {(folder / "a.jpg").string()}, {"a.jpg"});
    EXPECT_EQ(readFile(folder / "out.scr"),
              "CORE" + kScript + "[interpreter]<image>begin.jpg<end><image>a.jpgabc<end>");
}

// The working directory is moved to a folder with a real begin.jpg in it, so any relative lookup
// would find that file. The dummy record must still carry no bytes, and the old directory is
// restored before the check.
TEST(Package, DummyRecordIsAlwaysEmpty)
{
    TempFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    writeFile(folder / "begin.jpg", "user's own file");
    buildPackage(folder / "out.scr", "", {}, {});
    fs::current_path(previous);
    EXPECT_EQ(readFile(folder / "out.scr"), kScript + "[interpreter]<image>begin.jpg<end>");
}

TEST(Package, GivesEveryMediaFileBackWhole)
{
    TempFolder source;
    TempFolder target;
    const std::string tricky = trickyBytes();
    writeFile(source / "one.png", tricky);
    writeFile(source / "two.wav", "RIFF<end>\r\n<end>");
    writeFile(source / "empty.mp3", "");
    // One source holds marker-like bytes, one holds "<end>" and line breaks, and one is empty. The
    // empty file still yields a file on extraction.
    buildPackage(source / "show.scr", "core bytes",
                 {(source / "one.png").string(), (source / "two.wav").string(), (source / "empty.mp3").string()},
                 {"brelquarnscrtemp_one.png", "brelquarnscrtemp_two.wav", "brelquarnscrtemp_empty.mp3"});

    ASSERT_TRUE(ScriptProcessor::extractPackage(source / "show.scr", target.path()));
    // filesIn lists names in sorted order. The empty begin.jpg record never becomes a file.
    EXPECT_EQ(filesIn(target.path()),
              (std::vector<std::string>{"brelquarnscrtemp_empty.mp3", "brelquarnscrtemp_one.png",
                                        "brelquarnscrtemp_two.wav", "tempScript.scc"}));
    EXPECT_EQ(readFile(target / "brelquarnscrtemp_one.png"), tricky);
    EXPECT_EQ(readFile(target / "brelquarnscrtemp_two.wav"), "RIFF<end>\r\n<end>");
    EXPECT_EQ(readFile(target / "brelquarnscrtemp_empty.mp3"), "");
    EXPECT_EQ(readFile(target / "tempScript.scc"), "[scrScript]&none&|1&255&255&255&0&");
}

// Two sources under one name: only the first is packaged, and the second gets no record at all, so
// the package holds one "x.jpg" record with "first".
TEST(Package, FirstSourceForANameWins)
{
    TempFolder folder;
    TempFolder target;
    writeFile(folder / "a.jpg", "first");
    writeFile(folder / "b.jpg", "second");
    buildPackage(folder / "show.scr", "", {(folder / "a.jpg").string(), (folder / "b.jpg").string()},
                 {"x.jpg", "x.jpg"});
    EXPECT_EQ(readFile(folder / "show.scr"),
              kScript + "[interpreter]<image>begin.jpg<end><image>x.jpgfirst<end>");
    ScriptProcessor::extractPackage(folder / "show.scr", target.path());
    EXPECT_EQ(readFile(target / "x.jpg"), "first");
}

// A source missing, or one that opens but cannot be read (a folder): an empty record, counted.
TEST(Package, MissingSourceGivesAnEmptyRecordAndIsCounted)
{
    TempFolder folder;
    fs::create_directory(folder / "folder.jpg");
    // out.scr is emptied on each pass, so each check sees one record. With no core and no script,
    // appendImages still writes "[interpreter]" and the dummy record, then an empty record under
    // the given name, and it counts it.
    for (const char* name : {"gone.jpg", "folder.jpg"}) {
        writeFile(folder / "out.scr", "");
        EXPECT_EQ(ScriptProcessor::appendImages(folder / "out.scr", {(folder / name).string()}, {name},
                                                kRecordMarker, kUnusedEndMarker),
                  1)
            << name;
        EXPECT_EQ(readFile(folder / "out.scr"),
                  std::string("[interpreter]<image>begin.jpg<end><image>") + name + "<end>");
    }
}

TEST(Package, AppendFile)
{
    TempFolder folder;
    writeFile(folder / "target", "T");
    // A missing source returns -1 and leaves the target as it was.
    EXPECT_EQ(ScriptProcessor::appendFile(folder / "missing", folder / "target"), -1);
    EXPECT_EQ(readFile(folder / "target"), "T");
    // The NUL in the middle checks that the copy is binary and does not stop at the zero byte.
    writeFile(folder / "source", std::string("S\0S", 3));
    EXPECT_EQ(ScriptProcessor::appendFile(folder / "source", folder / "target"), 0);
    EXPECT_EQ(readFile(folder / "target"), std::string("TS\0S", 4));
    // A target that does not exist yet is created with the source's bytes.
    EXPECT_EQ(ScriptProcessor::appendFile(folder / "source", folder / "new"), 0);
    EXPECT_EQ(readFile(folder / "new"), std::string("S\0S", 3));
}

TEST(Package, UnreadableFileGivesAnEmptyScriptAndNoMedia)
{
    TempFolder target;
    // An unreadable package returns false, yet the folder still receives an empty tempScript.scc
    // and nothing else.
    EXPECT_FALSE(ScriptProcessor::extractPackage(target / "does-not-exist.scr", target.path()));
    EXPECT_EQ(filesIn(target.path()), std::vector<std::string>{"tempScript.scc"});
    EXPECT_EQ(readFile(target / "tempScript.scc"), "");
}

TEST(Package, WritesOnlyBareNamesIntoTheFolder)
{
    TempFolder outer;
    const fs::path target = outer / "inside";
    fs::create_directory(target);
    // Each record but the last has a name that must not be written. These are a parent step, an
    // absolute path, a backslash, a slash, a leading NUL, an empty name, and the script's own file
    // name, which would replace the script. Only "ok.jpg" is a bare name, and records after the
    // rejected ones are still read.
    const std::string package = kScript + "[interpreter]<image>begin.jpg<end>"
                                          "<image>../up.jpgUP<end>"
                                          "<image>/tmp/abs.jpgABS<end>"
                                          "<image>sub\\x.jpgBS<end>"
                                          "<image>a/b.jpgSL<end>"
                                          "<image>" + std::string("\0x.jpg", 6) + "NUL<end>"
                                          "<image><end>"
                                          "<image>tempScript.scchijacked<end>"
                                          "<image>ok.jpgfine<end>";
    ScriptProcessor::extractPackageBytes(package, target);
    // Listing the outer folder, rather than the target, also catches any file written beside
    // "inside".
    EXPECT_EQ(filesIn(outer.path()), (std::vector<std::string>{"inside/ok.jpg", "inside/tempScript.scc"}));
    EXPECT_EQ(readFile(target / "ok.jpg"), "fine");
    EXPECT_EQ(readFile(target / "tempScript.scc"), "[scrScript]&none&|1&255&255&255&0&");
}

TEST(Package, NamesWithoutAThreeLetterExtensionStayInsideTheirRecord)
{
    TempFolder target;
    // "README" and "a.b" end without a dot and three letters. Their names run to their own
    // "<end>", so each gives an empty file, and the next record is read as usual.
    const std::string package = kScript + "[interpreter]<image>begin.jpg<end>"
                                          "<image>README<end>"
                                          "<image>a.b<end>"
                                          "<image>next.pngPNG<end>";
    ScriptProcessor::extractPackageBytes(package, target.path());
    EXPECT_EQ(filesIn(target.path()),
              (std::vector<std::string>{"README", "a.b", "next.png", "tempScript.scc"}));
    EXPECT_EQ(readFile(target / "README"), "");
    EXPECT_EQ(readFile(target / "next.png"), "PNG");
}

TEST(Package, TruncatedPackagesEndCleanly)
{
    const std::string whole = kScript + "[interpreter]<image>begin.jpg<end><image>a.jpgDATA<end>";
    // Every prefix of the package from 0 bytes to all of it. A record counts only once its "<end>"
    // is whole: a cut one byte short, leaving "DATA<end", gives no a.jpg.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        TempFolder target;
        ScriptProcessor::extractPackageBytes(std::string_view(whole).substr(0, cut), target.path());
        // The script is always written; the one media record is either whole or absent.
        const auto files = filesIn(target.path());
        const bool complete = cut == whole.size();
        const std::vector<std::string> expected =
            complete ? std::vector<std::string>{"a.jpg", "tempScript.scc"} : std::vector<std::string>{"tempScript.scc"};
        EXPECT_EQ(files, expected) << cut;
        if (complete) {
            EXPECT_EQ(readFile(target / "a.jpg"), "DATA");
        }
    }
}

TEST(Package, ScriptReadFromThePackageEqualsTheScriptFile)
{
    TempFolder folder;
    // A script with '+' for spaces, mixed line breaks and a sprite with a path and a point. The
    // same text goes to a plain file and, after "core", into a package.
    const std::string script = "\r\n[scrScript]&My+Show&none&1&2&3&1&\r\n<Sprite>&A&a.png&3&1&8&8&d&\n"
                               "<Path>&1&1&P&<Point>&(5,64)&0&100&0&10&20&&";
    writeFile(folder / "s.scc", script);
    writeFile(folder / "show.scr", "core" + script);
    // No media: only "[interpreter]" and the dummy record follow the script.
    ScriptProcessor::appendImages(folder / "show.scr", {}, {}, kRecordMarker, kUnusedEndMarker);
    TempFolder target;
    ScriptProcessor::extractPackage(folder / "show.scr", target.path());

    ScriptProcessor a, b;
    a.inputScript(folder / "s.scc");
    b.inputScript(target / "tempScript.scc");
    EXPECT_EQ(b.errorFlag, 0);
    // The extracted script and the original file must read to the same content, compared through
    // the writer's text.
    EXPECT_EQ(a.formatSpriteScript(a.sprites, a.name, a.music), b.formatSpriteScript(b.sprites, b.name, b.music));
}

TEST(Package, ElfCoreExtractsOnlyItsOwnRecords)
{
    // A real program of ours, whose code holds the marker texts, followed by a package.
    TempFolder folder;
    const fs::path exe = folder / "probe";
    // PACKAGE_PROBE is run below with the target folder as its only argument and must extract its
    // own package there. Its code holds "<image>" and "[interpreter]", as the next asserts show.
    fs::copy_file(PACKAGE_PROBE, exe);
    const std::string core = readFile(exe);
    ASSERT_NE(core.find("<image>"), std::string::npos);
    ASSERT_NE(core.find("[interpreter]"), std::string::npos);
    // For the bare program, packageStart gives its full size. The package is looked for only after
    // the ELF's own bytes, so the markers inside its code are never taken as records.
    EXPECT_GT(packageStart(core), 0u);
    EXPECT_EQ(packageStart(core), core.size());

    writeFile(folder / "ball.png", trickyBytes());
    std::ofstream(exe, std::ios::binary | std::ios::app) << kScript;
    ASSERT_EQ(ScriptProcessor::appendImages(exe, {(folder / "ball.png").string()}, {"ball.png"}, kRecordMarker,
                                            kUnusedEndMarker),
              0);
    // Sets the copy's mode to owner read, write and execute so std::system can run it.
    fs::permissions(exe, fs::perms::owner_all);

    const fs::path target = folder / "out";
    fs::create_directory(target);
    const std::string command = exe.string() + " " + target.string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status; WIFEXITED and WEXITSTATUS check that the probe ended
    // normally with 0.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(filesIn(target), (std::vector<std::string>{"ball.png", "tempScript.scc"}));
    EXPECT_EQ(readFile(target / "ball.png"), trickyBytes());
    EXPECT_EQ(readFile(target / "tempScript.scc"), "[scrScript]&none&|1&255&255&255&0&");
}

TEST(Package, PackageStartOfNonElfDataIsZero)
{
    // Data with no ELF header, or a header too short to read, gives 0, so the package is taken to
    // start at the first byte.
    EXPECT_EQ(packageStart(""), 0u);
    EXPECT_EQ(packageStart("MZ not an elf file"), 0u);
    std::string truncatedElf("\x7f" "ELF\x02\x01", 6);
    EXPECT_EQ(packageStart(truncatedElf), 0u);
    // A header that claims tables far beyond the data is clamped to the data.
    std::string liar(64, '\0');
    liar.replace(0, 6, "\x7f" "ELF\x02\x01", 6);
    liar[0x28] = '\x7f';   // section headers "at" a huge offset
    liar[0x2f] = '\x7f';
    liar[0x3A] = 64;
    liar[0x3C] = 10;
    EXPECT_EQ(packageStart(liar), liar.size());
}

TEST(Package, CompileScreensaverBuildsFromTheProgramFoldersCore)
{
    // The core is looked up beside the running program; here that is the test binary's folder.
    const fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();
    // compileScreensaver reads the core from "Ostrel.scr" beside the running program, so the test
    // writes one there and removes it before any check, so a failed check does not leave it
    // behind.
    const fs::path core = programFolder / "Ostrel.scr";
    writeFile(core, "THE CORE");
    TempFolder folder;
    writeFile(folder / "pic.jpg", "JPEGDATA");

    std::vector<ScriptSprite> sprites(1);
    sprites[0].name = "S";
    sprites[0].image = "pic.jpg";
    std::string shown;
    ScriptProcessor p;
    // The first callback answers true to whatever it is asked, and the second keeps the message
    // the compile shows.
    const bool ok = p.compileScreensaver(folder / "saver.scr", {(folder / "pic.jpg").string()}, {"pic.jpg"},
                                         folder / "script.scc", true, sprites, {},
                                         {[] { return true; }, [&](const std::string& s) { shown = s; }});
    fs::remove(core);
    EXPECT_TRUE(ok);
    EXPECT_EQ(shown, "Screensaver Compiled!");
    // The script file passed to the compile is gone afterwards.
    EXPECT_FALSE(fs::exists(folder / "script.scc"));
    const std::string saver = readFile(folder / "saver.scr");
    // The saver must begin with the core bytes, then the script's "\r\n" and its header.
    EXPECT_EQ(saver.rfind("THE CORE\r\n[scrScript]&none&none&", 0), 0u);
    EXPECT_NE(saver.find("[interpreter]<image>begin.jpg<end><image>pic.jpgJPEGDATA<end>"), std::string::npos);
}

// The script region is read only up to its limit: a package whose "[interpreter]" lies past
// it has no script and no media, and the bytes past the limit are never read.
TEST(Package, TheScriptRegionIsReadOnlyUpToItsLimit)
{
    constexpr std::uint64_t kMiB = 1 << 20;
    struct Case {
        const char* what;
        // The padding is spaces inside the script, before its last two tokens. The script's length
        // is therefore about the padding plus its few dozen other bytes, so the first two cases
        // sit 4096 bytes on either side of kMaxScriptRegion.
        std::uint64_t padding;      // whitespace within the script, before its end
        std::uint64_t sparseTail;   // zeros after the script instead of "[interpreter]" and records
        bool scriptRead;
        // An upper bound on the bytes the process may read during the extraction.
        std::uint64_t mostRead;
    };
    const Case cases[] = {
        {"a script just within the limit", kMaxScriptRegion - 4096, 0, true, kMaxScriptRegion + 4 * kMiB},
        {"a script just past the limit", kMaxScriptRegion + 4096, 0, false, kMaxScriptRegion + 2 * kMiB},
        {"a tail of 1 GiB without \"[interpreter]\"", 0, std::uint64_t{1} << 30, false, kMaxScriptRegion + 2 * kMiB},
    };
    for (const Case& c : cases) {
        TempFolder source;
        TempFolder target;
        writeFile(source / "a.png", "picture");
        const fs::path file = source / "show.scr";
        // The extracted tempScript.scc is expected without these spaces, in the check below.
        writeFile(file, "CORE\r\n[scrScript]&none&|1&255&255&" + std::string(c.padding, ' ') + "255&0&");
        // resize_file adds zero bytes at the end without this test writing them, so the 1 GiB tail
        // holds no "[interpreter]" and would be costly to read whole.
        if (c.sparseTail > 0)
            fs::resize_file(file, fs::file_size(file) + c.sparseTail);
        else
            ASSERT_EQ(ScriptProcessor::appendImages(file, {(source / "a.png").string()}, {"a.png"}, kRecordMarker,
                                                    kUnusedEndMarker),
                      0);
        // The counter's difference around the call gives the bytes this extraction read.
        const std::uint64_t before = testing_support::bytesReadBySelf();
        ScriptProcessor::extractPackage(file, target.path());
        const std::uint64_t read = testing_support::bytesReadBySelf() - before;
        if (c.scriptRead) {
            EXPECT_EQ(readFile(target / "tempScript.scc"), "[scrScript]&none&|1&255&255&255&0&") << c.what;
            EXPECT_EQ(readFile(target / "a.png"), "picture") << c.what;
        } else {
            EXPECT_EQ(filesIn(target.path()), std::vector<std::string>{"tempScript.scc"}) << c.what;
            EXPECT_EQ(readFile(target / "tempScript.scc"), "") << c.what;
        }
        EXPECT_LE(read, c.mostRead) << c.what;
    }
}

// The script is told before any record is read; only the records the filter it gives takes
// are written, whatever way the package is read.
TEST(Package, OnlyTheRecordsTheScriptsFilterTakesAreWritten)
{
    TempFolder source;
    writeFile(source / "a.png", "picture");
    writeFile(source / "b.wav", "sound");
    writeFile(source / "c.png", std::string(40000, 'c'));   // longer than a record's head
    const fs::path file = source / "show.scr";
    buildPackage(file, "CORE", {(source / "a.png").string(), (source / "b.wav").string(), (source / "c.png").string()},
                 {"a.png", "b.wav", "c.png"});
    struct Case {
        const char* what;
        std::vector<std::string> taken;
    };
    const Case cases[] = {
        {"none", {}},
        {"a short record", {"a.png"}},
        {"a long record and another", {"b.wav", "c.png"}},
        {"every record and a name without one", {"a.png", "b.wav", "c.png", "d.png"}},
    };
    for (const Case& c : cases) {
        // Block size 0 stands for the whole-file extractPackage, and kLeastBlockSize for
        // block-wise reading, so each case runs both ways.
        for (const std::size_t block : {std::size_t{0}, BlockReader::kLeastBlockSize}) {
            TempFolder target;
            std::string told;
            int asked = 0;
            // The chooser records the script it is given and how often it is called, and returns a
            // filter that takes only the case's names.
            const RecordChooser chooser = [&](std::string_view script) -> RecordFilter {
                told = script;
                ++asked;
                return [&](std::string_view name) {
                    return std::find(c.taken.begin(), c.taken.end(), name) != c.taken.end();
                };
            };
            const bool read = block == 0 ? ScriptProcessor::extractPackage(file, target.path(), {}, chooser)
                                         : extractPackageInBlocks(file, target.path(), block, {}, chooser);
            ASSERT_TRUE(read) << c.what;
            // The chooser is asked exactly once, with the same text that lands in tempScript.scc.
            EXPECT_EQ(asked, 1) << c.what;
            EXPECT_EQ(told, readFile(target / "tempScript.scc")) << c.what;
            std::vector<std::string> expected = {"tempScript.scc"};
            // "d.png" has no source and therefore no record, so it is named in the filter but
            // never appears in the folder.
            for (const std::string& name : c.taken)
                if (fs::exists(source / name))
                    expected.push_back(name);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(filesIn(target.path()), expected) << c.what << ", blocks of " << block;
            for (const std::string& name : c.taken) {
                if (fs::exists(source / name)) {
                    EXPECT_EQ(readFile(target / name), readFile(source / name)) << c.what << ": " << name;
                }
            }
        }
    }
}

} // namespace
