// A name from outside opened or read as a plain file: what stands there instead (a pipe, a
// device, a folder, a link where none is followed, nothing) is refused at once, unread.
#include "platform/program_folder/plain_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::writeFile;
using Result = program_folder::PlainFileBytes::Result;

// What place() puts at the tested name.
enum class Stands { PlainFile, Link, Fifo, DevZero, LinkToDevZero, Folder, Nothing };

struct OpenCase {
    const char* name;
    Stands stands;
    bool followLink;
    Result result;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class PlainFileAtTheName : public ::testing::TestWithParam<OpenCase> {
protected:
    // Puts what the case names at "name" in the folder; the plain file holds "bytes".
    fs::path place(Stands stands)
    {
        const fs::path name = folder_ / "name";
        const fs::path target = folder_ / "target";
        // The target is written in every case, so a link always points at a readable 5-byte plain
        // file.
        writeFile(target, "bytes");
        switch (stands) {
        case Stands::PlainFile:
            writeFile(name, "bytes");
            break;
        case Stands::Link:
            fs::create_symlink(target, name);
            break;
        case Stands::Fifo:
            mkfifo(name.c_str(), 0600);
            break;
        case Stands::DevZero:
            // Nothing is created in the folder here; the device path itself is what gets opened.
            return "/dev/zero";
        case Stands::LinkToDevZero:
            fs::create_symlink("/dev/zero", name);
            break;
        case Stands::Folder:
            fs::create_directory(name);
            break;
        case Stands::Nothing:
            break;
        }
        return name;
    }

    TempFolder folder_;
};

TEST_P(PlainFileAtTheName, IsOpenedOrReadOnlyWhenItIsAPlainFile)
{
    const OpenCase& c = GetParam();
    const fs::path name = place(c.stands);

    const program_folder::PlainFile opened = program_folder::openPlainFile(name, c.followLink);
    // Only a case expected to be read should leave an open descriptor behind.
    const bool plain = c.result == Result::Read;
    EXPECT_EQ(static_cast<bool>(opened.fd), plain);
    EXPECT_EQ(opened.notAPlainFile, c.result == Result::NotAPlainFile);
    if (plain) {
        EXPECT_EQ(opened.size, 5u);
        EXPECT_TRUE(S_ISREG(opened.mode));
        // Reads block as usual once it is known to be a plain file.
        EXPECT_EQ(fcntl(opened.fd.get(), F_GETFL) & O_NONBLOCK, 0);
    }
    if (c.result == Result::Unreadable) {
        // An absent name is the only Unreadable case, and it must report ENOENT.
        EXPECT_EQ(opened.error, ENOENT);
    }

    const program_folder::PlainFileBytes read = program_folder::readPlainFile(name, 1024, c.followLink);
    EXPECT_EQ(read.result, c.result);
    // Bytes stay empty whenever the file is not read.
    EXPECT_EQ(read.bytes, plain ? "bytes" : "");
    // Over the limit: refused unread.
    if (plain) {
        // A limit of 4 is below the 5 bytes on disk, so the file is refused as TooLarge.
        EXPECT_EQ(program_folder::readPlainFile(name, 4, c.followLink).result, Result::TooLarge);
    }
}

// LinkNotFollowed shows that a link whose target is a plain file is still refused when links are
// not followed. The last lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainFileAtTheName,
    ::testing::Values(OpenCase{"PlainFile", Stands::PlainFile, false, Result::Read},
                      OpenCase{"LinkFollowed", Stands::Link, true, Result::Read},
                      OpenCase{"LinkNotFollowed", Stands::Link, false, Result::NotAPlainFile},
                      OpenCase{"Fifo", Stands::Fifo, true, Result::NotAPlainFile},
                      OpenCase{"DevZero", Stands::DevZero, true, Result::NotAPlainFile},
                      OpenCase{"LinkToDevZeroFollowed", Stands::LinkToDevZero, true, Result::NotAPlainFile},
                      OpenCase{"Folder", Stands::Folder, true, Result::NotAPlainFile},
                      OpenCase{"Nothing", Stands::Nothing, true, Result::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// Moving hands over ownership and leaves the source empty, so the single pipe end is closed once,
// when its last owner leaves scope; release() hands it out without closing it.
TEST(FileDescriptor, ClosesOnceWhateverMovesItAndHandsItOver)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        program_folder::FileDescriptor first(fds[0]);
        program_folder::FileDescriptor second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), fds[0]);
        program_folder::FileDescriptor third;
        third = std::move(second);
        EXPECT_EQ(third.get(), fds[0]);
    }
    // On a closed descriptor, fcntl F_GETFD fails with -1.
    EXPECT_EQ(fcntl(fds[0], F_GETFD), -1) << "the descriptor was left open";
    program_folder::FileDescriptor handed(fds[1]);
    const int fd = handed.release();
    EXPECT_FALSE(handed);
    // After release() the caller owns the descriptor and must close it, as the next line does.
    EXPECT_NE(fcntl(fd, F_GETFD), -1) << "a handed-over descriptor was closed";
    close(fd);
}

} // namespace
