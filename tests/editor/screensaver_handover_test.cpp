// The hand-over files of a build and the safe moves around them.

#include "editor/shell/screensaver_handover.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace handover = editor::handover;
using editor_test::readBytes;
using editor_test::ScratchFolder;
using editor_test::writeBytes;

// The sorted names of a folder's entries, so comparisons do not depend on directory order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HandOverNames, CompareWithoutRegardToCase) {
    // Only defaultscript.scc, Ostrel.scr and newScreensaver.scr count, in any letter case. A
    // suffix, the bare name, other program files and the empty name do not.
    const std::pair<const char*, bool> cases[] = {
        {"defaultscript.scc", true}, {"defaultScript.scc", true}, {"DEFAULTSCRIPT.SCC", true},
        {"Ostrel.scr", true},        {"ostrel.SCR", true},        {"newScreensaver.scr", true},
        {"newscreensaver.scr", true}, {"Ostrel.scr.bak", false},   {"Ostrel", false},
        {"Vantel", false},           {"Kelbrin", false},          {"", false},
    };
    for (const auto& [name, handOver] : cases) EXPECT_EQ(handover::isHandOverName(name), handOver) << name;
}

TEST(HandOverNames, AFileIsAHandOverFileOnlyInTheProgramFolder) {
    ScratchFolder program;
    ScratchFolder other;
    fs::create_directory(program / "sub");
    // The folder the path resolves to decides, not the text of the path.
    EXPECT_TRUE(handover::isHandOverFile(program.path(), program / "Ostrel.scr"));
    // sub/.. leads back to the program folder, so this counts.
    EXPECT_TRUE(handover::isHandOverFile(program.path(), program / "sub" / ".." / "DefaultScript.scc"));
    EXPECT_FALSE(handover::isHandOverFile(program.path(), other / "Ostrel.scr"));
    // A hand-over name one folder down is not in the program folder.
    EXPECT_FALSE(handover::isHandOverFile(program.path(), program / "sub" / "Ostrel.scr"));
    // Even in the program folder, a file counts only if its name is a hand-over name.
    EXPECT_FALSE(handover::isHandOverFile(program.path(), program / "stars.scr"));
}

TEST(StageScript, ReplacesEverySpellingWithOneCopy) {
    ScratchFolder program;
    ScratchFolder user;
    // Two stale spellings of the script, both to be removed.
    writeBytes(program / "defaultScript.scc", "stale one");
    writeBytes(program / "DEFAULTSCRIPT.SCC", "stale two");
    writeBytes(user / "stars.scc", "the script");
    handover::stageScript(program.path(), user / "stars.scc");
    // One lower-case copy remains, and the user's script stays where it was.
    EXPECT_EQ(namesIn(program.path()), (std::vector<std::string>{"defaultscript.scc"}));
    EXPECT_EQ(readBytes(program / "defaultscript.scc"), "the script");
    EXPECT_EQ(readBytes(user / "stars.scc"), "the script");

    // A missing source throws filesystem_error naming that source path.
    try {
        handover::stageScript(program.path(), user / "missing.scc");
        ADD_FAILURE() << "a missing script was copied";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.path1(), user / "missing.scc") << "the file at fault";
    }
}

// The copy is made only where no name stands: a link that stays under the hand-over name
// (here behind a newer spelling that cannot be removed, a folder) is an error, never written
// through.
TEST(StageScript, NeverWritesThroughALinkThatStaysUnderTheHandOverName) {
    ScratchFolder program;
    ScratchFolder user;
    ScratchFolder home;
    writeBytes(home / "keep.txt", "keep me");
    fs::last_write_time(home / "keep.txt", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The link stands under the lower-case name. A folder, which removing spellings cannot take
    // away, stands under another spelling.
    fs::create_symlink(home / "keep.txt", program / "defaultscript.scc");
    fs::create_directory(program / "DefaultScript.scc");
    writeBytes(program / "DefaultScript.scc" / "inside", "x");
    writeBytes(user / "stars.scc", "the script");
    try {
        handover::stageScript(program.path(), user / "stars.scc");
        ADD_FAILURE() << "the script was copied";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.path1(), program / "defaultscript.scc") << "the name in the way";
        // file_exists naming the lower-case name: the copy is only ever created where no name
        // stands.
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    EXPECT_EQ(readBytes(home / "keep.txt"), "keep me");
    // The link itself stays, and its target keeps its bytes.
    EXPECT_TRUE(fs::is_symlink(program / "defaultscript.scc"));
}

TEST(StageCore, CopiesTheCoreWhichKeepsItsOwnNameAndRunBit) {
    ScratchFolder program;
    writeBytes(program / "Vantel", "core bytes");
    // rwx for the owner and r-x for the group, so the copy must carry exactly these bits.
    fs::permissions(program / "Vantel", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // A stale lower-case spelling gives way to the copy under the name Ostrel.scr.
    writeBytes(program / "ostrel.scr", "stale copy");
    handover::stageCore(program.path(), "Vantel");
    EXPECT_EQ(namesIn(program.path()), (std::vector<std::string>{"Ostrel.scr", "Vantel"}));
    EXPECT_EQ(readBytes(program / "Ostrel.scr"), "core bytes");
    EXPECT_EQ(readBytes(program / "Vantel"), "core bytes");
    EXPECT_EQ(fs::status(program / "Ostrel.scr").permissions(), fs::status(program / "Vantel").permissions());

    // A missing core throws, and the existing core stays untouched.
    EXPECT_THROW(handover::stageCore(program.path(), "Missing"), fs::filesystem_error);
    EXPECT_EQ(readBytes(program / "Vantel"), "core bytes");
}

TEST(StageCore, RefusesACoreThatIsALinkAndLeavesNoCopy) {
    ScratchFolder program;
    ScratchFolder home;
    writeBytes(home / "secret.txt", "the user's secret");
    fs::create_symlink(home / "secret.txt", program / "Vantel");
    // A core that is a link is refused, and no Ostrel.scr appears.
    EXPECT_THROW(handover::stageCore(program.path(), "Vantel"), fs::filesystem_error);
    EXPECT_EQ(namesIn(program.path()), (std::vector<std::string>{"Vantel"}));
}

TEST(StageCore, DoesNotWriteThroughALinkPlantedUnderTheHandOverName) {
    ScratchFolder program;
    ScratchFolder home;
    writeBytes(program / "Vantel", "core bytes");
    writeBytes(home / "keep.txt", "keep me");
    // Removed with the other spellings first; the copy is then a fresh file of its own.
    fs::create_symlink(home / "keep.txt", program / "OSTREL.SCR");
    // The planted link is removed along with the other spellings; the copy is then a new file, not
    // a write through the link.
    handover::stageCore(program.path(), "Vantel");
    EXPECT_EQ(readBytes(home / "keep.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(program / "Ostrel.scr"));
    EXPECT_EQ(readBytes(program / "Ostrel.scr"), "core bytes");
}

TEST(RemoveHandOverFiles, RemovesEverySpellingAndNothingElse) {
    ScratchFolder program;
    // Vantel, vantel.core, Kelbrin and stars.scc are not hand-over names and must survive.
    for (const char* name : {"defaultscript.scc", "defaultScript.scc", "Ostrel.scr", "OSTREL.SCR", "newScreensaver.scr",
                             "Vantel", "vantel.core", "Kelbrin", "stars.scc"})
        writeBytes(program / name, name);
    handover::removeHandOverFiles(program.path());
    EXPECT_EQ(namesIn(program.path()), (std::vector<std::string>{"Kelbrin", "Vantel", "stars.scc", "vantel.core"}));
}

// The cleanup at the end of a build removes the copies it staged, the compiler's output and the
// compiler's rewrite of the script (which names staged copies), and nothing it did not stage.
TEST(HandOverCleanup, RemovesTheBuildsOwnHandOverFilesOnly) {
    ScratchFolder program;
    ScratchFolder user;
    writeBytes(user / "stars.scc", "the show");
    writeBytes(program / "Vantel", "core bytes");
    {
        // The cleanup runs in the destructor at the end of the block, guided by the script and
        // core it was handed.
        handover::HandOverCleanup cleanup(program.path());
        cleanup.script = handover::stageScript(program.path(), user / "stars.scc");
        cleanup.core = handover::stageCore(program.path(), "Vantel");
        // newScreensaver.scr was never staged, yet it is removed as the build's output.
        writeBytes(program / "newScreensaver.scr", "output");
    }
    // Only the core's own file is left after the first build.
    EXPECT_EQ(namesIn(program.path()), std::vector<std::string>{"Vantel"});
    {
        handover::HandOverCleanup cleanup(program.path());
        cleanup.script = handover::stageScript(program.path(), user / "stars.scc");
        cleanup.core = handover::stageCore(program.path(), "Vantel");
        // The compiler's rewrite; a core another user put in place.
        writeBytes(program / "rewrite", "&S&\\brelquarnscrtemp_star.png&");
        // A new file is renamed in under the staged script's name, as the compiler's rewrite would
        // be; the cleanup still removes it.
        fs::rename(program / "rewrite", program / "defaultscript.scc");
        writeBytes(program / "theirs", "their core");
        // A different file is renamed in under the staged core's name; it is not the build's copy
        // and must stay.
        fs::rename(program / "theirs", program / "Ostrel.scr");
    }
    EXPECT_EQ(namesIn(program.path()), (std::vector<std::string>{"Ostrel.scr", "Vantel"}));
    EXPECT_EQ(readBytes(program / "Ostrel.scr"), "their core");
    {
        // Nothing staged (the copy failed): what stands under the names is someone else's.
        handover::HandOverCleanup cleanup(program.path());
        // With script and core unset, even a hand-over spelling written inside the block stays.
        writeBytes(program / "defaultScript.scc", "their show");
    }
    EXPECT_EQ(namesIn(program.path()), (std::vector<std::string>{"Ostrel.scr", "Vantel", "defaultScript.scc"}));
}

TEST(RemoveCompilerLeftovers, RemovesOnlyTheCompilersMediaCopiesAndUnfinishedOutput) {
    ScratchFolder program;
    // Removed: names starting with brelquarnscrtemp_, and names of the form .newScreensaver.scr-
    // plus six letters or digits plus .part. A dash in the six, a wrong length, .partial, another
    // base name or a missing leading dot keep the file.
    for (const char* name : {"brelquarnscrtemp_star.png", "brelquarnscrtemp_song.mp3", "Vantel", "star.png",
                             "my_brelquarnscrtemp_keep", ".newScreensaver.scr-a1B2c3.part",
                             ".newScreensaver.scr-XXXXXX.part", ".newScreensaver.scr-abc.part",
                             ".newScreensaver.scr-a1B2c3.partial", ".stars.scr-a1B2c3.part",
                             ".newScreensaver.scr-a1-2c3.part", "newScreensaver.scr-a1B2c3.part"})
        writeBytes(program / name, name);
    // A copy that a running build holds (a compiler started beside the editor's) stays.
    writeBytes(program / "brelquarnscrtemp_held.png", "held");
    // An exclusive flock, as a running build would hold it; the removal must skip the locked file.
    const int held = ::open((program / "brelquarnscrtemp_held.png").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    handover::removeCompilerLeftovers(program.path());
    ::close(held);
    EXPECT_EQ(namesIn(program.path()),
              (std::vector<std::string>{".newScreensaver.scr-a1-2c3.part", ".newScreensaver.scr-a1B2c3.partial",
                                        ".newScreensaver.scr-abc.part", ".stars.scr-a1B2c3.part", "Vantel",
                                        "brelquarnscrtemp_held.png", "my_brelquarnscrtemp_keep",
                                        "newScreensaver.scr-a1B2c3.part", "star.png"}));
}

TEST(ReplaceFile, RenamesOverAnExistingTarget) {
    ScratchFolder program;
    ScratchFolder user;
    writeBytes(program / "newScreensaver.scr", "new saver");
    writeBytes(user / "stars.scr", "old saver");
    // replaceFile returns an error code, and an empty code means success.
    EXPECT_FALSE(handover::replaceFile(program / "newScreensaver.scr", user / "stars.scr"));
    EXPECT_EQ(readBytes(user / "stars.scr"), "new saver");
    // The source is moved, not copied.
    EXPECT_FALSE(fs::exists(program / "newScreensaver.scr"));
    EXPECT_EQ(namesIn(user.path()), (std::vector<std::string>{"stars.scr"}));
}

TEST(ReplaceFile, AFailedMoveLeavesTheTargetAndTheSource) {
    ScratchFolder program;
    ScratchFolder user;
    writeBytes(program / "newScreensaver.scr", "new saver");
    fs::create_directory(user / "stars.scr");
    writeBytes(user / "stars.scr" / "inside", "kept");
    // A folder at the target makes the move fail. The folder's contents and the source both stay.
    EXPECT_TRUE(handover::replaceFile(program / "newScreensaver.scr", user / "stars.scr"));
    EXPECT_EQ(readBytes(user / "stars.scr" / "inside"), "kept");
    EXPECT_EQ(readBytes(program / "newScreensaver.scr"), "new saver");
    // A missing target folder also fails, and nothing is created in user.
    EXPECT_TRUE(handover::replaceFile(program / "newScreensaver.scr", user / "no-such-folder" / "stars.scr"));
    EXPECT_EQ(namesIn(user.path()), (std::vector<std::string>{"stars.scr"}));
}

// A rename that reports another file system for the first move, as a program folder on another
// disk does, and may fail the second one.
struct CrossDevice {
    int calls = 0;
    bool failSecond = false;
    // The first call reports cross_device_link without moving anything. Later calls rename for
    // real, unless failSecond makes them report no space.
    void operator()(const fs::path& from, const fs::path& to, std::error_code& error) {
        ++calls;
        if (calls == 1) {
            error = std::make_error_code(std::errc::cross_device_link);
            return;
        }
        if (failSecond) {
            error = std::make_error_code(std::errc::no_space_on_device);
            return;
        }
        fs::rename(from, to, error);
    }
};

TEST(ReplaceFile, OnAnotherFileSystemCompletesACopyBesideTheTargetAndRenamesIt) {
    ScratchFolder program;
    ScratchFolder user;
    writeBytes(program / "newScreensaver.scr", "new saver");
    // owner_all only, so the target must take the source's bits through the copy.
    fs::permissions(program / "newScreensaver.scr", fs::perms::owner_all);
    writeBytes(user / "stars.scr", "old saver");
    std::vector<fs::path> renamedFrom;
    CrossDevice device;
    const auto error = handover::replaceFile(program / "newScreensaver.scr", user / "stars.scr",
                                             [&](const fs::path& from, const fs::path& to, std::error_code& e) {
                                                 renamedFrom.push_back(from);
                                                 // Records each source before delegating, so the test
                                                 // can see where the second rename starts.
                                                 device(from, to, e);
                                             });
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(readBytes(user / "stars.scr"), "new saver");
    EXPECT_EQ(fs::status(user / "stars.scr").permissions(), fs::perms::owner_all);
    ASSERT_EQ(renamedFrom.size(), 2u);
    // The second rename starts from a copy in the target's own folder, so the last step is a
    // rename within one folder.
    EXPECT_EQ(renamedFrom[1].parent_path(), user.path()) << "the copy is made beside the target";
    // No temporary copy is left beside the target.
    EXPECT_EQ(namesIn(user.path()), (std::vector<std::string>{"stars.scr"}));
}

TEST(ReplaceFile, OnAnotherFileSystemAFailedRenameKeepsTheOldTargetAndLeavesNoPart) {
    ScratchFolder program;
    ScratchFolder user;
    writeBytes(program / "newScreensaver.scr", "new saver");
    writeBytes(user / "stars.scr", "old saver");
    CrossDevice device;
    device.failSecond = true;
    // std::ref shares one CrossDevice, so its call count carries across every call replaceFile
    // makes.
    const auto error = handover::replaceFile(program / "newScreensaver.scr", user / "stars.scr", std::ref(device));
    // The second rename's error comes back as it is, the old target survives, and the copy beside
    // it is gone.
    EXPECT_EQ(error, std::errc::no_space_on_device);
    EXPECT_EQ(readBytes(user / "stars.scr"), "old saver");
    EXPECT_EQ(namesIn(user.path()), (std::vector<std::string>{"stars.scr"}));
}

// What reached the disk and what was renamed, in order; the names are those of the scratch
// folders ("program", "user") or of the file, with the temporary part shown as "part".
struct DiskLog {
    fs::path program;
    fs::path user;
    std::vector<std::string> steps;
    std::string failSyncOf;  // a step "sync <name>" that fails

    std::string name(const fs::path& p) const {
        if (p == program) return "program";
        if (p == user) return "user";
        const std::string file = p.filename().string();
        // Any name holding ".part-" is shown as "part", so the steps do not depend on what follows
        // it.
        return file.find(".part-") != std::string::npos ? "part" : file;
    }
    std::error_code sync(const fs::path& p) {
        steps.push_back("sync " + name(p));
        // What is synced must be complete: the new file's bytes are all there.
        if (fs::is_regular_file(p)) steps.back() += " (" + readBytes(p) + ")";
        // Only the named step fails, with io_error.
        if (name(p) == failSyncOf) return std::make_error_code(std::errc::io_error);
        return {};
    }
};

TEST(ReplaceFile, TheNewFileReachesTheDiskBeforeItsRenameAndTheFolderAfter) {
    struct Case {
        const char* name;
        bool otherFileSystem;
        const char* failSyncOf;
        std::vector<std::string> steps;
        bool replaced;
    };
    // Same file system: sync the new file, rename it, sync the target folder. Across file systems,
    // the refused rename is followed by a synced copy beside the target and a second rename. A
    // failed sync stops the sequence there, with no rename, and the old target stays.
    const Case cases[] = {
        {"same file system", false, "",
         {"sync newScreensaver.scr (new saver)", "rename newScreensaver.scr stars.scr", "sync user"}, true},
        {"other file system", true, "",
         {"sync newScreensaver.scr (new saver)", "rename newScreensaver.scr stars.scr", "sync part (new saver)",
          "rename part stars.scr", "sync user"},
         true},
        {"the copy cannot be synced", true, "part",
         {"sync newScreensaver.scr (new saver)", "rename newScreensaver.scr stars.scr", "sync part (new saver)"},
         false},
        {"the output cannot be synced", false, "newScreensaver.scr", {"sync newScreensaver.scr (new saver)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder program;
        ScratchFolder user;
        writeBytes(program / "newScreensaver.scr", "new saver");
        writeBytes(user / "stars.scr", "old saver");
        DiskLog log{program.path(), user.path(), {}, c.failSyncOf};
        int renames = 0;
        const auto error = handover::replaceFile(
            program / "newScreensaver.scr", user / "stars.scr",
            [&](const fs::path& from, const fs::path& to, std::error_code& e) {
                log.steps.push_back("rename " + log.name(from) + " " + log.name(to));
                // renames counts this case's calls; only the first one is refused as crossing
                // devices, and only when the case asks.
                if (c.otherFileSystem && ++renames == 1) e = std::make_error_code(std::errc::cross_device_link);
                else fs::rename(from, to, e);
            },
            [&](const fs::path& p) { return log.sync(p); });
        EXPECT_EQ(log.steps, c.steps);
        EXPECT_EQ(!error, c.replaced) << error.message();
        EXPECT_EQ(readBytes(user / "stars.scr"), c.replaced ? "new saver" : "old saver");
        // Even when syncing the copy fails, no part may be left in the target folder.
        EXPECT_EQ(namesIn(user.path()), (std::vector<std::string>{"stars.scr"})) << "a part was left behind";
    }
}

TEST(ReplaceFile, AcrossRealFileSystems) {
    ScratchFolder program;
    const fs::path shm = "/dev/shm";
    struct stat a {};
    struct stat b {};
    // Skips unless /dev/shm exists, is writable and has a different st_dev from the scratch
    // folder.
    if (::stat(shm.c_str(), &b) != 0 || ::access(shm.c_str(), W_OK) != 0 || ::stat(program.path().c_str(), &a) != 0 ||
        a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second writable file system";
    // The process id keeps concurrent runs from sharing one target name.
    const fs::path target = shm / ("brel-replace-test-" + std::to_string(::getpid()) + ".scr");
    writeBytes(target, "old saver");
    writeBytes(program / "newScreensaver.scr", "new saver");
    // With no rename or sync passed in, the real cross-device route is taken.
    const auto error = handover::replaceFile(program / "newScreensaver.scr", target);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(readBytes(target), "new saver");
    // No hidden entry named after the target may remain in /dev/shm.
    for (const auto& entry : fs::directory_iterator(shm))
        EXPECT_EQ(entry.path().filename().string().find(".brel-replace-test-"), std::string::npos) << entry.path();
    // Removed by hand, since /dev/shm is not a scratch folder that cleans itself up.
    fs::remove(target);
}

}  // namespace
