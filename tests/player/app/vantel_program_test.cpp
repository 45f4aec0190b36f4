// The real player program on shows built with the script library after a copy of it,
// each run on an X server of its own and ended with real input.

#include "program_run.h"
#include "support/folder_lock_holder.h"

#include <cstdio>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>

namespace {

using namespace program_run;

TEST_F(ProgramRun, DrawsTheBackgroundAndSpritesAndAKeyPressEndsTheShowLeavingNoFileBehind)
{
    ASSERT_TRUE(x_.start(1024, 768));
    // The user's own files, named like the show's, in the folder the program starts in.
    std::ofstream(root_ / "user" / "tempScript.scc") << "my script";
    std::ofstream(root_ / "user" / "red.png") << "my picture";
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());

    // From the second frame on the first sprite covers exactly 200 x 100 at (100, 50).
    const auto screen = waitForPixel(299 - 1, 50 + 1, kRed);
    ASSERT_FALSE(screen.empty()) << "the first sprite never took its declared size";
    auto at = [&](int x, int y) { return x_.pixel(screen, x, y); };
    struct Probe {
        int x;
        int y;
        std::uint32_t expected;
        const char* where;
    };
    const Probe probes[] = {
        {101, 51, kRed, "first sprite, top-left inside"},
        {248, 148, kRed, "first sprite, bottom edge left of the second"},
        {101, 148, kRed, "first sprite, bottom-left inside"},
        {298, 51, kRed, "first sprite, top-right inside"},
        {98, 51, kBackground, "left of the first sprite"},
        {101, 48, kBackground, "above the first sprite"},
        {301, 51, kBackground, "right of the first sprite, above the second"},
        {101, 151, kBackground, "below the first sprite"},
        {251, 101, kBlue, "the later sprite covers the earlier where they overlap"},
        {298, 148, kBlue, "overlap, bottom-right of the first sprite"},
        {448, 198, kBlue, "second sprite, bottom-right inside"},
        {451, 150, kBackground, "right of the second sprite"},
        {300, 201, kBackground, "below the second sprite"},
        {1000, 700, kBackground, "the background fills the screen"},
        {0, 0, kBackground, "top-left corner"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.expected) << p.where << " at (" << p.x << ", " << p.y << ")";
    // The text sprite: red ink from its pixel position on, none left of it or above it.
    auto redInk = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t c = at(x, y);
                if ((c >> 16) > 0xC0 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(redInk(600, 300, 700, 332), 40);
    EXPECT_EQ(redInk(560, 300, 600, 332), 0);
    EXPECT_EQ(redInk(600, 270, 700, 300), 0);
    // A sprite whose image is missing shows nothing; the show goes on.
    EXPECT_EQ(at(610, 410), kBackground);
    EXPECT_NE(readFile(stderrFile_).find("Texture missing.png not found!"), std::string::npos);

    ASSERT_TRUE(x_.xdotool("key space"));
    EXPECT_EQ(waitForExit(5s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
    EXPECT_EQ(readFile(root_ / "user" / "tempScript.scc"), "my script");
    EXPECT_EQ(readFile(root_ / "user" / "red.png"), "my picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "user"), fs::directory_iterator()), 2);
}

struct EndingInput {
    const char* name;
    const char* beforeStart;   // xdotool arguments before the program starts
    const char* xdotoolArguments;
};

void PrintTo(const EndingInput& c, std::ostream* out) { *out << c.name; }

class ProgramEndsOn : public ProgramRun, public ::testing::WithParamInterface<EndingInput> {};

TEST_P(ProgramEndsOn, TheInputEndsTheShow)
{
    ASSERT_TRUE(x_.start(1024, 768));
    ASSERT_TRUE(x_.xdotool("mousemove 700 500"));
    ASSERT_TRUE(x_.xdotool(GetParam().beforeStart));
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    ASSERT_TRUE(x_.xdotool(GetParam().xdotoolArguments));
    EXPECT_EQ(waitForExit(5s), 0) << GetParam().name;
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

INSTANTIATE_TEST_SUITE_P(Inputs, ProgramEndsOn,
                         ::testing::Values(EndingInput{"LeftClick", "mousemove 700 500", "click 1"},
                                           EndingInput{"RightClick", "mousemove 700 500", "click 3"},
                                           EndingInput{"ShiftKey", "mousemove 700 500", "key shift"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramRun, AKeyHeldBeforeTheStartEndsTheShowOnlyWhenReleased)
{
    ASSERT_TRUE(x_.start(1024, 768));
    ASSERT_TRUE(x_.xdotool("mousemove 700 500"));
    // The key stays down while this xdotool runs; the window system repeats it meanwhile.
    const int holder = x_.startXdotool("keydown a sleep 120");
    ASSERT_GT(holder, 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    std::this_thread::sleep_for(1500ms);   // past the keyboard's repeat delay
    const bool ranWhileHeld = running();
    ASSERT_TRUE(x_.xdotool("keyup a"));
    const int status = waitForExit(5s);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(ranWhileHeld) << "the held key ended the show before it was released";
    EXPECT_EQ(status, 0) << "the release ends the show";
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

TEST_F(ProgramRun, MiddleClickWheelAndMovesWithinTheRecordedPixelDoNotEndTheShowAMoveAwayDoes)
{
    // A screen twice the frame's size: each frame pixel is shown as 2 x 2 screen pixels,
    // so the pointer can move without leaving the frame pixel first recorded.
    ASSERT_TRUE(x_.start(2048, 1536));
    ASSERT_TRUE(x_.xdotool("mousemove 200 200"));   // frame pixel (100, 100)
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());

    const char* harmless[] = {"mousemove 201 201", "mousemove 200 201", "click 2", "click 4",
                              "click 5", "mousemove 201 200"};
    for (const char* input : harmless) {
        ASSERT_TRUE(x_.xdotool(input)) << input;
        std::this_thread::sleep_for(150ms);
    }
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(running()) << "a harmless input ended the show";

    ASSERT_TRUE(x_.xdotool("mousemove 230 230"));
    EXPECT_EQ(waitForExit(5s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

class ProgramStopsOn : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramStopsOn, TheSignalEndsTheShowAndRemovesItsFiles)
{
    ASSERT_TRUE(x_.start(1024, 768));
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    EXPECT_FALSE(nothingLeftInTemporaryFolder()) << "the show's files are extracted there";
    kill(pid_, GetParam());
    EXPECT_EQ(waitForExit(5s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

std::string stopSignalName(int signal)
{
    switch (signal) {
    case SIGTERM: return "Term";
    case SIGINT: return "Interrupt";
    default: return "HangUp";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramStopsOn, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return stopSignalName(info.param); });

// The show with a missing picture: its start-up waits on the box "Texture missing.png not
// found!" until someone answers it.
class ProgramStopsWhileItsMessageBoxIsOpen : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramStopsWhileItsMessageBoxIsOpen, TheSignalClosesTheBoxAndEndsTheShowInOrder)
{
    ASSERT_TRUE(x_.start(1024, 768));
    realMessageBoxes_ = true;
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    const pid_t box = waitForMessageBox();
    ASSERT_GT(box, 0) << "the message box never opened\n" << readFile(stderrFile_);
    EXPECT_FALSE(nothingLeftInTemporaryFolder()) << "the show's files are extracted there";

    kill(pid_, GetParam());
    EXPECT_EQ(waitForExit(5s), 0) << "the show ends in order";
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
    EXPECT_FALSE(processLives(box));
    EXPECT_EQ(x_.shownWindows(), 0) << "neither the box nor the show stays on the screen";
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramStopsWhileItsMessageBoxIsOpen, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return stopSignalName(info.param); });

TEST_F(ProgramRun, AKillWhileItsMessageBoxIsOpenLeavesNoProcessAndNoFile)
{
    // Processes the program leaves behind come to this test, which can then see them end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ASSERT_TRUE(x_.start(1024, 768));
    realMessageBoxes_ = true;
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_GT(waitForMessageBox(), 0) << "the message box never opened\n" << readFile(stderrFile_);
    const auto helpers = childrenOf(pid_);   // the folder guard and the box
    ASSERT_GE(helpers.size(), 2u);

    kill(pid_, SIGKILL);
    ASSERT_EQ(waitForExit(5s), 128 + SIGKILL);
    // They end as soon as they are scheduled (the guard empties the folder first); a loaded
    // machine may take a while to get to them.
    const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(1s);
    std::vector<pid_t> left;
    for (const auto& [pid, name] : helpers)
        left.push_back(pid);
    while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
        std::erase_if(left, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; });
        std::this_thread::sleep_for(10ms);
    }
    const bool folderGone = nothingLeftInTemporaryFolder();
    EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the program still run after it died";
    EXPECT_TRUE(folderGone) << "the show's files are still there after the program died";
    for (const pid_t pid : left) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(x_.shownWindows(), 0);
}

TEST_F(ProgramRun, TheMessageBoxEndsOnAStopSignalOfItsOwnAndTheShowGoesOn)
{
    ASSERT_TRUE(x_.start(1024, 768));
    realMessageBoxes_ = true;
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    const pid_t box = waitForMessageBox();
    ASSERT_GT(box, 0) << "the message box never opened\n" << readFile(stderrFile_);
    kill(box, SIGTERM);
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    EXPECT_FALSE(processLives(box));
    ASSERT_TRUE(x_.xdotool("key space"));
    EXPECT_EQ(waitForExit(5s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

TEST_F(ProgramRun, ClosingTheWindowEndsTheShowAndRemovesItsFiles)
{
    ASSERT_TRUE(x_.start(1024, 768));
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    ASSERT_TRUE(x_.closeWindows());
    EXPECT_EQ(waitForExit(5s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

TEST_F(ProgramRun, LosingTheDisplayStillRemovesTheShowFiles)
{
    ASSERT_TRUE(x_.start(1024, 768));
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    x_.stop();   // the X connection breaks under the running program
    EXPECT_NE(waitForExit(5s), -1);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

TEST_F(ProgramRun, WithoutADisplayTheProgramSaysSoAndQuitsLeavingNothing)
{
    // No X server: the full-screen window cannot be had.
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    EXPECT_EQ(waitForExit(10s), 1);
    EXPECT_NE(readFile(stderrFile_).find("The requested fullscreen mode is not supported by your video card.\n"
                                         " Please send an email to "),
              std::string::npos)
        << readFile(stderrFile_);
    EXPECT_NE(readFile(stderrFile_).find(" and your default resolution. The program will now quit"), std::string::npos);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
    EXPECT_TRUE(fs::is_empty(root_ / "user"));
}

TEST_F(ProgramRun, AProgramWithoutAShowEndsByItselfInOrder)
{
    ASSERT_TRUE(x_.start(1024, 768));
    const fs::path bare = root_ / "bare.scr";
    fs::copy_file(kVantel, bare);
    ASSERT_NO_FATAL_FAILURE(launch(bare));
    EXPECT_EQ(waitForExit(30s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
    EXPECT_TRUE(fs::is_empty(root_ / "user"));
}

// A run-length BMP of 8192 x 8192 pixels in a few bytes ("end of bitmap" at once): a
// sound file whose image needs 256 MiB.
void writeHugeRunLengthBmp(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    auto u16 = [&](unsigned v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    out << "BM";
    u32(14 + 40 + 8 + 2);
    u32(0);
    u32(14 + 40 + 8);
    for (const std::uint32_t v : {40u, 8192u, 8192u})
        u32(v);
    u16(1);
    u16(8);
    for (const std::uint32_t v : {1u, 2u, 0u, 0u, 2u, 0u, 0x00FF0000u, 0x00FFFFFFu})   // RLE8, palette
        u32(v);
    out.put(0).put(1);
}

// A BMP whose header claims 16384 x 16384 pixels of 24 bits and holds none.
void writeLyingBmp(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    auto u16 = [&](unsigned v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    out << "BM";
    for (const std::uint32_t v : {54u, 0u, 54u, 40u, 16384u, 16384u})
        u32(v);
    u16(1);
    u16(24);
    for (int i = 0; i < 6; ++i)
        u32(0);
}

TEST_F(ProgramRun, ImagesTooLargeForTheMemoryLeftAreOnlyNotFoundAndTheShowFilesStillGo)
{
    if (testing_support::kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow memory: "
                        "the program cannot start under an address-space limit";
    ASSERT_TRUE(x_.start(1024, 768));
    // The address space the show needs, measured on a run without the large images.
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    const std::uint64_t needed = peakAddressSpace();
    ASSERT_GT(needed, 0u);
    ASSERT_TRUE(x_.xdotool("key space"));
    ASSERT_EQ(waitForExit(5s), 0);

    // Now with room for the show but not for a 256 MiB image.
    writeHugeRunLengthBmp(root_ / "media" / "huge.bmp");
    writeLyingBmp(root_ / "media" / "liar.bmp");
    testshow::ShowSpec show = rectangleShow();
    show.sprites.push_back(testshow::imageSprite("huge", "C:\\art\\huge.bmp", 700, 500, 100, 100));
    show.sprites.push_back(testshow::imageSprite("liar", "C:\\art\\liar.bmp", 800, 500, 100, 100));
    show.media.push_back({root_ / "media" / "huge.bmp", "huge.bmp"});
    show.media.push_back({root_ / "media" / "liar.bmp", "liar.bmp"});
    std::ofstream(root_ / "user" / "huge.bmp") << "my own file";
    addressSpaceLimit_ = needed + (160u << 20);
    ASSERT_NO_FATAL_FAILURE(launch(build(show)));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    EXPECT_FALSE(waitForPixel(150, 100, kRed).empty()) << "the other sprites are drawn";
    const std::string said = readFile(stderrFile_);
    EXPECT_NE(said.find("Texture huge.bmp not found!"), std::string::npos) << said;
    EXPECT_NE(said.find("Texture liar.bmp not found!"), std::string::npos) << said;
    ASSERT_TRUE(x_.xdotool("key space"));
    EXPECT_EQ(waitForExit(5s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
    EXPECT_EQ(readFile(root_ / "user" / "huge.bmp"), "my own file");
}

TEST_F(ProgramRun, APictureLongerThanATextureMayBeIsDrawnScaledDown)
{
    ASSERT_TRUE(x_.start(1024, 768));
    // A red picture of 20,000 x 8 shown at 400 x 100 pixels, a blue one of 8 x 20,000 at 50 x 400.
    testshow::ShowSpec show = showOf({{"long.png", 0xFF0000FF, 20000, 8}, {"tall.png", 0x0000FFFF, 8, 20000}});
    show.sprites.push_back(testshow::imageSprite("long", "C:\\art\\long.png", 100, 50, 400, 100));
    show.sprites.push_back(testshow::imageSprite("tall", "C:\\art\\tall.png", 600, 50, 50, 400));
    ASSERT_NO_FATAL_FAILURE(launch(build(show)));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    const auto screen = waitForPixel(498, 148, kRed);
    ASSERT_FALSE(screen.empty()) << "the long picture is not drawn\n" << readFile(stderrFile_);
    EXPECT_EQ(x_.pixel(screen, 102, 52), kRed);
    EXPECT_EQ(x_.pixel(screen, 625, 250), kBlue) << "the tall picture is drawn too";
    EXPECT_EQ(x_.pixel(screen, 502, 100), kBackground);
    EXPECT_EQ(readFile(stderrFile_).find("not found"), std::string::npos) << readFile(stderrFile_);
    ASSERT_TRUE(x_.xdotool("key space"));
    EXPECT_EQ(waitForExit(5s), 0);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

// Files made in the show's folder while the program runs, counted from the making of the
// folder on (inotify on the temporary folder, then on the show's folder once it is made).
class ShowFolderCreations {
public:
    explicit ShowFolderCreations(const fs::path& temporaryFolder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), temporaryFolder_(temporaryFolder)
    {
        top_ = inotify_add_watch(fd_, temporaryFolder.c_str(), IN_CREATE | IN_ONLYDIR);
    }
    ~ShowFolderCreations() { close(fd_); }
    ShowFolderCreations(const ShowFolderCreations&) = delete;
    ShowFolderCreations& operator=(const ShowFolderCreations&) = delete;

    bool watching() const { return fd_ >= 0 && top_ >= 0; }
    // The files made so far (the events read up to now).
    int count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                return files_;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->wd == top_ && (event->mask & IN_ISDIR) && event->len > 0)
                    inotify_add_watch(fd_, (temporaryFolder_ / event->name).c_str(), IN_CREATE | IN_MOVED_TO);
                else if (event->wd != top_ && (event->mask & (IN_CREATE | IN_MOVED_TO)))
                    ++files_;
            }
        }
    }

private:
    int fd_;
    int top_ = -1;
    fs::path temporaryFolder_;
    int files_ = 0;
};

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
using testshow::Hostile;

// The moments of the tests' stops: random, and told with the seed, so that a failure can be
// run again as it was.
std::mt19937& moments()
{
    static std::mt19937 random([] {
        const unsigned seed = std::random_device()();
        std::printf("stop moments seeded %u\n", seed);
        return seed;
    }());
    return random;
}

std::chrono::milliseconds randomMoment(int mostMs)
{
    return std::chrono::milliseconds(std::uniform_int_distribution<int>(0, mostMs)(moments()));
}

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A script region past its limit (100 MB of "&", or a tail of 1 GiB without "[interpreter]")
// is no show: the program ends by itself, or at a stop signal at any moment, without ever
// reading the region whole (let alone holding it).
TEST_F(ProgramRun, APackageWhoseScriptRegionPassesItsLimitIsNeverReadWhole)
{
    ASSERT_TRUE(x_.start(1024, 768));
    for (const Hostile kind : {Hostile::AmpersandScript, Hostile::TailWithoutInterpreter}) {
        const std::string name = kind == Hostile::AmpersandScript ? "a script of 100 MB of &" : "a tail of 1 GiB";
        const fs::path program = root_ / "show.scr";
        testshow::writeHostilePackage(kVantel, program, kind);
        const std::uint64_t core = fs::file_size(kVantel);
        for (const int signal : {0, SIGTERM, SIGINT, SIGHUP}) {
            const std::string what = name + (signal ? ", signal " + std::to_string(signal) : ", no signal");
            ASSERT_NO_FATAL_FAILURE(launch(program));
            ASSERT_TRUE(waitForStopHandler()) << what;
            if (signal != 0) {
                std::this_thread::sleep_for(randomMoment(1500));
                kill(pid_, signal);
            }
            const Ending ending = waitForEnding(30s);
            expectOrderlyEnd(ending, what);
            EXPECT_LT(ending.bytesRead, core + 64 * kMiB) << what;
        }
        fs::remove(program);
    }
}

// A million records the script does not name cost no file: the show comes up with only its
// script written, and a stop at any moment, or a key once the window shows, ends it in order.
TEST_F(ProgramRun, AMillionRecordsTheScriptDoesNotNameAreNeverWritten)
{
    ASSERT_TRUE(x_.start(1024, 768));
    const fs::path program = root_ / "show.scr";
    testshow::writeHostilePackage(kVantel, program, Hostile::MillionRecords);
    {
        ShowFolderCreations made(root_ / "tmp");
        ASSERT_TRUE(made.watching());
        ASSERT_NO_FATAL_FAILURE(launch(program));
        ASSERT_NO_FATAL_FAILURE(waitForShow());
        EXPECT_LE(made.count(), 1) << "files beside the script";
        ASSERT_TRUE(x_.xdotool("key space"));
        const Ending ending = waitForEnding(10s);
        expectOrderlyEnd(ending, "a key once the show is up");
        EXPECT_LE(made.count(), 1);
    }
    for (const int signal : kStopSignals) {
        const std::string what = "signal " + std::to_string(signal);
        ShowFolderCreations made(root_ / "tmp");
        ASSERT_NO_FATAL_FAILURE(launch(program));
        ASSERT_TRUE(waitForStopHandler()) << what;
        std::this_thread::sleep_for(randomMoment(1500));
        kill(pid_, signal);
        const Ending ending = waitForEnding(10s);
        expectOrderlyEnd(ending, what);
        EXPECT_LE(made.count(), 1) << what;
    }
}

// The resident bytes of the running program's decoded picture, or -1 while there is none: of
// the mappings of 256 MiB and the few pages an allocator adds (AddressSanitizer's own regions
// of that size are not resident), the one most resident.
std::int64_t pictureResident(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool large = false;
    std::int64_t most = -1;
    while (std::getline(smaps, line)) {
        if (line.rfind("Size:", 0) == 0) {
            const std::uint64_t kib = std::strtoull(line.c_str() + 5, nullptr, 10);
            large = kib >= 256 * 1024 && kib <= 260 * 1024;
        } else if (large && line.rfind("Rss:", 0) == 0) {
            most = std::max(most, static_cast<std::int64_t>(std::strtoull(line.c_str() + 4, nullptr, 10)) * 1024);
        }
    }
    return most;
}

// How a stop comes: a signal, or 0 for a key.
std::string stopName(int stop)
{
    switch (stop) {
    case SIGTERM:
        return "Term";
    case SIGINT:
        return "Interrupt";
    case SIGHUP:
        return "HangUp";
    default:
        return "Key";
    }
}

// Each way of stopping in a case of its own, so that the cases (each a large picture or
// record) run side by side.
class HugePictureStop : public ProgramRun, public ::testing::WithParamInterface<int> {};

// A picture of 8192 x 8192 is decoded row by row: a stop signal, or a key, while it is being
// decoded leaves the rows after it undecoded (and no texture made of them).
TEST_P(HugePictureStop, WhileThePictureIsDecodedLeavesTheRestOfItUndecoded)
{
    ASSERT_TRUE(x_.start(1024, 768));
    const fs::path program = root_ / "show.scr";
    testshow::writeHostilePackage(kVantel, program, Hostile::HugePicture);
    const int stop = GetParam();
    const std::string what = stop ? "signal " + std::to_string(stop) : std::string("a key");
    // Caught while between a sixteenth and three quarters of the picture is decoded; a run
    // that misses that is tried again.
    std::int64_t decoded = -1;
    std::uint64_t residentThen = 0;
    for (int attempt = 0; attempt < 5 && decoded < 0; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(launch(program));
        testing_support::waitUntil([&] { return pictureResident(pid_) >= std::int64_t{16 * kMiB} || !running(); },
                                   30s, 1ms);
        // The player is held still from the reading of what it decoded until the stop is on
        // its way, so that a loaded machine that keeps this test waiting in between does not
        // let it decode on: the bound below is then the stop's alone.
        kill(pid_, SIGSTOP);
        decoded = pictureResident(pid_);
        residentThen = residentNow();
        if (decoded > std::int64_t{192 * kMiB})
            decoded = -1;
        if (decoded >= 0) {
            if (stop)
                kill(pid_, stop);
            else
                ASSERT_TRUE(x_.xdotool("key space"));
        } else {
            kill(pid_, SIGTERM);
        }
        kill(pid_, SIGCONT);
        const Ending ending = waitForEnding(20s);
        expectOrderlyEnd(ending, what);
        if (decoded >= 0) {
            // What the decoding had reached, and a little more: the rows decoded before the
            // stop is looked at (a key is looked for every few milliseconds), never the rest.
            EXPECT_LT(ending.peakResident, residentThen + 48 * kMiB)
                << what << " with " << decoded / kMiB << " MiB of the picture decoded";
        }
    }
    EXPECT_GE(decoded, 0) << what << ": never caught while the picture was decoded";
}

INSTANTIATE_TEST_SUITE_P(Stops, HugePictureStop, ::testing::Values(SIGTERM, SIGINT, SIGHUP, 0),
                         [](const auto& info) { return stopName(info.param); });

// A show with a picture record of 256 MiB (a small PNG and what follows it up to that size).
class HugeRecord : public ProgramRun {
protected:
    static constexpr std::uint64_t kRecord = 256 * kMiB;

    fs::path buildShow()
    {
        testshow::ShowSpec show = rectangleShow();
        const fs::path small = root_ / "media" / "small.png";
        testshow::writeSolidPng(small, 4, 4, 0x00FF00FF);
        const fs::path large = root_ / "media" / "large.png";
        fs::copy_file(small, large);
        fs::resize_file(large, kRecord);
        show.sprites.push_back(testshow::imageSprite("large", "C:\\art\\large.png", 700, 500, 100, 100));
        show.media.push_back({large, "large.png"});
        const fs::path program = build(show);
        fs::remove(large);
        return program;
    }
};

class HugeRecordStop : public HugeRecord, public ::testing::WithParamInterface<int> {};

// A stop signal while the record is extracted leaves the rest of the record unread.
TEST_P(HugeRecordStop, DuringTheStartOfTheShowLeavesTheRestOfTheRecordUnread)
{
    ASSERT_TRUE(x_.start(1024, 768));
    const fs::path program = buildShow();
    // The bytes of the record written out so far (its file, under whatever name it has yet).
    auto extracted = [&] {
        std::uint64_t most = 0;
        std::error_code error;
        for (fs::recursive_directory_iterator it(root_ / "tmp", error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error))
                most = std::max<std::uint64_t>(most, it->file_size(error));
        return most;
    };
    const int signal = GetParam();
    const std::string what = "signal " + std::to_string(signal) + " during the extraction";
    ASSERT_NO_FATAL_FAILURE(launch(program));
    const bool caught = testing_support::waitUntil([&] { return extracted() >= 16 * kMiB || !running(); }, 30s, 1ms);
    // Held still while what it read is taken, so that the bound below is the stop's alone.
    kill(pid_, SIGSTOP);
    const std::uint64_t readThen = procNumber("io", "rchar:");
    kill(pid_, signal);
    kill(pid_, SIGCONT);
    const Ending ending = waitForEnding(20s);
    ASSERT_TRUE(caught) << what;
    expectOrderlyEnd(ending, what);
    // The reads of the time the signal takes to be seen, in blocks of 256 KiB; never the rest.
    EXPECT_LT(ending.bytesRead, readThen + 32 * kMiB) << what;
    EXPECT_LT(ending.bytesRead, kRecord) << what;
    EXPECT_TRUE(fs::is_empty(root_ / "user")) << what;
}

INSTANTIATE_TEST_SUITE_P(Signals, HugeRecordStop, ::testing::ValuesIn(kStopSignals),
                         [](const auto& info) { return stopName(info.param); });

// Once the show is up, the picture was read back as far as the PNG goes, not the record.
TEST_F(HugeRecord, ThePictureIsReadBackAsFarAsItGoesNotTheWholeRecord)
{
    ASSERT_TRUE(x_.start(1024, 768));
    const fs::path program = buildShow();
    ASSERT_NO_FATAL_FAILURE(launch(program));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    kill(pid_, SIGTERM);
    const Ending ending = waitForEnding(10s);
    expectOrderlyEnd(ending, "signal once the show is up");
    EXPECT_LT(ending.bytesRead, kRecord + 64 * kMiB) << "the record was read more than once";
    EXPECT_TRUE(fs::is_empty(root_ / "user"));
}

// Show folders left by players killed outright with their guards go at the next start; the
// folder of a player still running (it holds the folder's lock) stays, as does anything that
// only looks like one.
TEST_F(ProgramRun, AStartRemovesTheShowFoldersNoRunningPlayerHolds)
{
    ASSERT_TRUE(x_.start(1024, 768));
    const fs::path stale = root_ / "tmp" / "vantel-show-Stale0";
    const fs::path held = root_ / "tmp" / "vantel-show-Held00";
    const fs::path linked = root_ / "tmp" / "vantel-show-Linked";
    for (const fs::path& folder : {stale, held}) {
        fs::create_directories(folder);
        std::ofstream(folder / "tempScript.scc") << "script";
        std::ofstream(folder / "red.png") << "picture";
    }
    fs::create_directory_symlink(root_ / "user", linked);
    std::ofstream(root_ / "user" / "mine.txt") << "mine";
    // The running player holding its folder: a process with the folder locked.
    testing_support::FolderLockHolder holder(held);
    ASSERT_TRUE(holder.holding());

    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(held / "red.png"));
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_TRUE(fs::exists(root_ / "user" / "mine.txt"));
    ASSERT_TRUE(x_.xdotool("key space"));
    EXPECT_EQ(waitForExit(5s), 0);
    holder.end();
    EXPECT_TRUE(fs::exists(held / "red.png"));
    fs::remove_all(held);
    fs::remove(linked);
    EXPECT_TRUE(nothingLeftInTemporaryFolder());
}

class ProgramDiesOn : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramDiesOn, TheSignalStillRemovesTheShowFiles)
{
    ASSERT_TRUE(x_.start(1024, 768));
    std::ofstream(root_ / "user" / "red.png") << "my picture";
    ASSERT_NO_FATAL_FAILURE(launch(build(rectangleShow())));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    ASSERT_FALSE(nothingLeftInTemporaryFolder()) << "the show's files are extracted there";
    kill(pid_, GetParam());
    EXPECT_EQ(waitForExit(5s), 128 + GetParam()) << "the program ends as the signal ends it";
    // A kill is seen by no handler of the program: its guard removes the files after it.
    EXPECT_TRUE(temporaryFolderEmptiesWithin(GetParam() == SIGKILL ? 5s : 0ms));
    EXPECT_EQ(readFile(root_ / "user" / "red.png"), "my picture");
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramDiesOn, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGKILL),
                         [](const auto& info) {
                             switch (info.param) {
                             case SIGSEGV: return std::string("Segv");
                             case SIGABRT: return std::string("Abort");
                             case SIGBUS: return std::string("Bus");
                             default: return std::string("Kill");
                             }
                         });

} // namespace
