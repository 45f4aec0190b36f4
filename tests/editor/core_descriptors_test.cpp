// Player cores of the program folder: extensions, the folder listing, the descriptor format and
// which descriptors are listed or found.

#include "editor/shell/core_descriptors.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::CoreDescriptor;
using editor::FileListing;
using editor_test::ScratchFolder;
using editor_test::writeBytes;

// getExtension returns the text after the last dot with its case kept. A name with no dot, or one
// that ends in a dot, gives an empty extension. A leading dot still counts, so ".core" gives
// "core". A backslash is not treated as a separator, so "folder.d\\file" gives "d\\file".
TEST(GetExtension, IsTheTextAfterTheLastDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"vantel.core", "core"},
        {"my.player.core", "core"},
        {"vantel.core.txt", "txt"},
        {"VANTEL.CORE", "CORE"},
        {"core", ""},
        {"vantel.", ""},
        {".core", "core"},
        {"", ""},
        {"a.b.", ""},
        {"folder.d\\file", "d\\file"},
    };
    // Each failure names the input, so the row that failed can be found.
    for (const auto& [name, extension] : cases) EXPECT_EQ(editor::getExtension(name), extension) << name;
}

// setPath reads the folder once. The listing keeps only entries that are files and whose names do
// not start with a dot, and sorts them without regard to case. So "Alpha.core" comes before
// "alpha.txt" ('c' before 't'), and "Gamma" comes after "delta.CORE".
TEST(FileListing, ListsVisibleFilesAlphabeticallyWithoutRegardToCaseAsTheyWereWhenSet) {
    ScratchFolder folder;
    for (const char* name : {"beta.core", "Alpha.core", "alpha.txt", "Gamma", ".hidden.core", "delta.CORE"})
        writeBytes(folder / name, "x");
    // A folder named with a core extension is still left out, so the listing never offers a folder
    // as a file.
    fs::create_directory(folder / "sub.core");
    FileListing listing;
    listing.setPath(folder.path());
    EXPECT_EQ(listing.path(), folder.path());
    EXPECT_EQ(listing.files(),
              (std::vector<std::string>{"Alpha.core", "alpha.txt", "beta.core", "delta.CORE", "Gamma"}));

    // Files that come later are not seen until the folder is set again.
    writeBytes(folder / "epsilon.core", "x");
    // Still 5, because the listing is a snapshot taken when the path was set.
    EXPECT_EQ(listing.files().size(), 5u);
    listing.setPath(folder.path());
    EXPECT_EQ(listing.files().size(), 6u);

    // A folder that does not exist gives an empty listing rather than a failure.
    listing.setPath(folder / "missing");
    EXPECT_TRUE(listing.files().empty());
}

// The first line must be exactly "[Screensaver Core]". A change of case, a space before or after,
// an extra letter or a blank line in front makes the file refused. CRLF endings are accepted and
// their \r is dropped, spaces inside a name are kept, and the third line needs no newline. With
// fewer than three lines the file is refused.
TEST(ReadCoreDescriptor, TakesTheFirstThreeLinesAfterAnExactHeader) {
    struct Case {
        const char* bytes;
        bool valid;
        const char* displayName;
        const char* fileName;
    };
    const Case cases[] = {
        {"[Screensaver Core]\nVantel Player\nVantel\n", true, "Vantel Player", "Vantel"},
        {"[Screensaver Core]\r\nVantel Player\r\nVantel\r\n", true, "Vantel Player", "Vantel"},
        {"[Screensaver Core]\nVantel Player\nVantel", true, "Vantel Player", "Vantel"},
        {"[Screensaver Core]\nName\nVantel\nfurther lines\nare ignored\n", true, "Name", "Vantel"},
        {"[Screensaver Core]\n Spaced name \nVantel\n", true, " Spaced name ", "Vantel"},
        {"[screensaver core]\nName\nVantel\n", false, "", ""},
        {"[Screensaver Core] \nName\nVantel\n", false, "", ""},
        {" [Screensaver Core]\nName\nVantel\n", false, "", ""},
        {"[Screensaver Cores]\nName\nVantel\n", false, "", ""},
        {"\n[Screensaver Core]\nName\nVantel\n", false, "", ""},
        {"[Screensaver Core]\nName\n", false, "", ""},
        {"[Screensaver Core]\n", false, "", ""},
        {"", false, "", ""},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        // Every case rewrites the same file, so each read sees only that case's bytes.
        writeBytes(folder / "x.core", c.bytes);
        const auto descriptor = editor::readCoreDescriptor(folder / "x.core");
        // ASSERT ends the test at the first wrong validity, before the fields are compared.
        ASSERT_EQ(descriptor.has_value(), c.valid) << c.bytes;
        if (descriptor) {
            EXPECT_EQ(descriptor->displayName, c.displayName);
            EXPECT_EQ(descriptor->fileName, c.fileName);
        }
    }
    // A file that is not there gives no descriptor.
    EXPECT_FALSE(editor::readCoreDescriptor(folder / "missing.core"));
}

// 1 << 20 is 1048576 'A' bytes with no newline at all, and the reader must refuse it.
TEST(ReadCoreDescriptor, RefusesAFileOfOneEndlessLine) {
    ScratchFolder folder;
    writeBytes(folder / "x.core", std::string(1 << 20, 'A'));
    EXPECT_FALSE(editor::readCoreDescriptor(folder / "x.core"));
}

// Builds a valid three-line descriptor with LF endings, for the fixture's table.
std::string descriptor(const std::string& displayName, const std::string& fileName) {
    return "[Screensaver Core]\n" + displayName + "\n" + fileName + "\n";
}

// A program folder with cores "Vantel" and "Second", and descriptors of every kind.
class CoreFolder : public ::testing::Test {
protected:
    // Gives the fixture two real cores, a stale .scr file, a folder, a subfolder holding another
    // "Vantel", and two symlinks. Then it writes the descriptors and sets the listing.
    void SetUp() override {
        writeBytes(folder / "Vantel", "core one");
        writeBytes(folder / "Second", "core two");
        writeBytes(folder / "Ostrel.scr", "a stale hand-over copy");
        fs::create_directory(folder / "Tutorial");
        fs::create_directory(folder / "outside");
        writeBytes(folder / "outside" / "Vantel", "elsewhere");
        // Links that would carry another file into a screensaver, from outside the folder or in it.
        writeBytes(secrets / "secret.txt", "the user's secret");
        // The target lies in a separate scratch folder, so this link leads outside the program
        // folder.
        fs::create_symlink(secrets / "secret.txt", folder / "SecretLink");
        // A relative link to "Vantel" inside the folder, to check that even a link to a real core
        // is not used.
        fs::create_symlink("Vantel", folder / "InnerLink");

        struct File {
            const char* name;
            std::string bytes;
        };
        const File files[] = {
            {"vantel.core", descriptor("Vantel Player", "Vantel")},
            {"my.second.core", descriptor("Second Player", "Second")},  // several dots: counted by the last
            {"capital.CORE", descriptor("Capital", "Vantel")},           // extension in capitals
            {"before.core.txt", descriptor("Before", "Vantel")},         // "core" only before the last dot
            {"nodot", descriptor("No dot", "Vantel")},
            {"wrong.core", "[Screensaver core]\nWrong header\nVantel\n"},
            {"crlf.core", "[Screensaver Core]\r\nWindows lines\r\nVantel\r\n"},
            {"zz-dup.core", descriptor("Vantel Player", "Second")},  // same name as the first: never found
            // File names that are no bare name of a file in the program folder.
            {"u01.core", descriptor("Parent", "../Vantel")},
            {"u02.core", descriptor("Absolute", "/bin/sh")},
            {"u03.core", descriptor("Sub folder", "outside/Vantel")},
            {"u04.core", descriptor("Backslash", "outside\\Vantel")},
            {"u05.core", descriptor("Empty", "")},
            {"u06.core", descriptor("Dot", ".")},
            {"u07.core", descriptor("Dot dot", "..")},
            {"u08.core", descriptor("Missing", "Missing")},
            {"u09.core", descriptor("Folder", "Tutorial")},
            {"u10.core", descriptor("Hand-over core", "Ostrel.scr")},
            {"u11.core", descriptor("Hand-over output", "NEWSCREENSAVER.SCR")},
            {"u12.core", descriptor("Hand-over script", "defaultScript.scc")},
            {"u13.core", descriptor("Wrong case", "vantel")},
            {"u14.core", descriptor("Trailing blank", "Vantel ")},
            {"u15.core", descriptor("Link outside", "SecretLink")},
            {"u16.core", descriptor("Link inside", "InnerLink")},
        };
        for (const File& file : files) writeBytes(folder / file.name, file.bytes);
        // This must come after every write, because the listing sees only the files present when
        // it is set.
        listing.setPath(folder.path());
    }

    // A separate folder, so that "SecretLink" points outside the program folder.
    ScratchFolder secrets;
    ScratchFolder folder;
    FileListing listing;
};

// The descriptors are kept in listing order: crlf.core, my.second.core, vantel.core, zz-dup.core.
// "capital.CORE" is dropped, because its extension is compared with case. Descriptors with a wrong
// header or an unusable file name are dropped too. The duplicate display name is still listed.
TEST_F(CoreFolder, ListsUsableDescriptorsInTheListingsOrder) {
    const std::vector<CoreDescriptor> cores = editor::listCores(listing);
    EXPECT_EQ(cores, (std::vector<CoreDescriptor>{{"Windows lines", "Vantel"},
                                                  {"Second Player", "Second"},
                                                  {"Vantel Player", "Vantel"},
                                                  {"Vantel Player", "Second"}}));
}

// findCoreFile matches the display name exactly and takes the first match in listing order. So
// "Vantel Player" gives "Vantel" from vantel.core, not "Second" from zz-dup.core. Names that only
// unusable descriptors carry give nullopt.
TEST_F(CoreFolder, FindsTheCoreFileOfTheFirstDescriptorOfThatName) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Vantel Player", "Vantel"},
        {"Second Player", "Second"},
        {"Windows lines", "Vantel"},
        {"vantel player", std::nullopt},  // case counts
        {"Capital", std::nullopt},
        {"Before", std::nullopt},
        {"No dot", std::nullopt},
        {"Wrong header", std::nullopt},
        {"Parent", std::nullopt},
        {"Absolute", std::nullopt},
        {"Sub folder", std::nullopt},
        {"Backslash", std::nullopt},
        {"Empty", std::nullopt},
        {"Missing", std::nullopt},
        {"Folder", std::nullopt},
        {"Hand-over core", std::nullopt},
        {"Hand-over output", std::nullopt},
        {"Hand-over script", std::nullopt},
        {"Wrong case", std::nullopt},
        {"Trailing blank", std::nullopt},
        {"Link outside", std::nullopt},
        {"Link inside", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, file] : cases) EXPECT_EQ(editor::findCoreFile(listing, name), file) << name;
}

// The listing is not set again, yet both descriptors naming "Second" vanish. The core file is
// therefore checked on disk on every call.
TEST_F(CoreFolder, ACoreFileThatGoesAwayIsNeitherListedNorFound) {
    fs::remove(folder / "Second");
    EXPECT_EQ(editor::listCores(listing),
              (std::vector<CoreDescriptor>{{"Windows lines", "Vantel"}, {"Vantel Player", "Vantel"}}));
    EXPECT_EQ(editor::findCoreFile(listing, "Second Player"), std::nullopt);
}

// Only a bare name of a regular file that exists in the folder is usable. Symlinks are refused,
// even one to "Vantel", and so are dangling ones. A "..", "./" or trailing slash is refused, and
// so is an empty name.
TEST(IsUsableCoreFile, WantsABareNameOfARegularFileInTheFolder) {
    ScratchFolder folder;
    writeBytes(folder / "Vantel", "core");
    writeBytes(folder / "name with spaces", "core");
    fs::create_symlink("/bin/sh", folder / "link");
    fs::create_symlink("Vantel", folder / "inner link");
    fs::create_symlink("missing", folder / "dangling link");
    const std::pair<const char*, bool> cases[] = {
        {"Vantel", true},        {"name with spaces", true}, {"link", false},     {"inner link", false},
        {"dangling link", false}, {"../Vantel", false},
        {"./Vantel", false},     {"Vantel/", false},         {"", false},         {"missing", false},
        {"ostrel.scr", false},   {"DEFAULTSCRIPT.SCC", false}, {"newScreensaver.scr", false},
    };
    for (const auto& [name, usable] : cases) EXPECT_EQ(editor::isUsableCoreFile(folder.path(), name), usable) << name;
    // The name is 8 bytes with an embedded NUL. It is refused even though the part before the NUL
    // names an existing core.
    EXPECT_FALSE(editor::isUsableCoreFile(folder.path(), std::string("Vantel\0x", 8)));
}

}  // namespace
