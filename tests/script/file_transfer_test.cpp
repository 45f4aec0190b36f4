// Extraction straight from the file: read once in blocks, each record written from them.
// Checked against the chunk scanner that works on bytes in memory, on packages whose
// records hold every marker the scan looks for, across block boundaries, and into another
// file system; and the kernel copies of the writers.

#include "script/file_transfer.h"
#include "script/script_processor.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// What the record scan on bytes in memory makes of the package.
std::map<std::string, std::string> extractedInMemory(const std::string& package)
{
    TempFolder folder;
    const std::size_t interpreter = package.find("[interpreter]");
    if (interpreter != std::string::npos) {
        const std::string_view records = std::string_view(package).substr(interpreter + 13);
        auto chunks = ScriptProcessor::scanImageChunks(records, kRecordMarker);
        if (!chunks.empty() && chunks.front() == "image>begin.jpg")
            chunks.erase(chunks.begin());
        ScriptProcessor::writeImageFiles(chunks, folder.path());
    }
    auto files = contentsOf(folder.path());
    return files;
}

// Media bytes full of near-markers: "<end>" not followed by "<image>", "<end><imag", "<im",
// dots and NULs, in runs of random bytes.
std::string trickyMedia(std::mt19937& random, std::size_t size)
{
    static const char* pieces[] = {"<end>", "<end><imag", "<im", "<image", "<en", ".", "<end>x<image>", "\0"};
    std::string bytes;
    while (bytes.size() < size) {
        if (random() % 4 == 0)
            bytes += pieces[random() % 8];
        else
            bytes += static_cast<char>(random());
    }
    bytes.resize(size);
    return bytes;
}

std::string packageOf(std::mt19937& random, int records, std::size_t largest, bool openAtTheEnd)
{
    std::string package = "\r\n[scrScript]&n&m&1&2&3&0&[interpreter]<image>begin.jpg<end>";
    for (int i = 0; i < records; ++i) {
        std::string name = "brelquarnscrtemp_m" + std::to_string(i % 5) + ".jpg";   // names repeat
        if (i == 3)
            name = std::string(5000, 'n') + ".png";   // too long for a file name
        if (i == 4)
            name = "noDot";
        package += "<image>" + name + trickyMedia(random, random() % largest) + "<end>";
    }
    if (openAtTheEnd)
        package += "<image>brelquarnscrtemp_m0.jpg" + trickyMedia(random, largest / 2);   // never closed
    return package;
}

// The marker search against the standard library's, for every start and every length of the
// bytes searched, so that matches at a block's last places and in the tail are found as well.
TEST(FindInBytes, FindsWhatAPlainSearchFinds)
{
    std::mt19937 random(11);
    const std::string bytes = trickyMedia(random, 200) + "<end>" + trickyMedia(random, 40) + "<e" + "<";
    for (std::string_view needle : {"<", "<e", "<end>", "<image>", "<end><image>", "ab"})
        for (std::size_t length = 0; length <= bytes.size(); ++length) {
            const std::string_view data = std::string_view(bytes).substr(0, length);
            for (std::size_t from = 0; from <= length + 1; ++from)
                ASSERT_EQ(findInBytes(data, needle, from), data.find(needle, from))
                    << "needle " << needle << ", length " << length << ", from " << from;
        }
}

TEST(Extraction, RecordsReadInBlocksAreWhatTheScanOfTheWholeBytesFinds)
{
    std::mt19937 random(5);
    struct Case {
        int records;
        std::size_t largest;
        std::size_t blockSize;
        bool openAtTheEnd;
    };
    const Case cases[] = {{12, 40000, BlockReader::kLeastBlockSize, false},
                          {12, 40000, BlockReader::kLeastBlockSize, true},
                          {8, 3 << 20, BlockReader::kBlockSize, false},
                          {30, 9000, BlockReader::kLeastBlockSize + 7, true},
                          {6, 300, BlockReader::kLeastBlockSize, false}};
    for (const Case& c : cases) {
        const std::string package = packageOf(random, c.records, c.largest, c.openAtTheEnd);
        TempFolder source;
        writeFile(source / "show.scr", package);
        TempFolder fromFile;
        ASSERT_TRUE(extractPackageInBlocks(source / "show.scr", fromFile.path(), c.blockSize));
        TempFolder fromBytes;
        ScriptProcessor::extractPackageBytes(package, fromBytes.path());
        auto expected = extractedInMemory(package);
        expected["tempScript.scc"] = "[scrScript]&n&m&1&2&3&0&";
        EXPECT_EQ(contentsOf(fromFile.path()), expected) << c.records << " records, block " << c.blockSize;
        EXPECT_EQ(contentsOf(fromBytes.path()), expected) << c.records << " records";
    }
}

// A stop asked for during the extraction ends it within a few records or one block: what
// was whole by then stays, the record being written leaves nothing, no part file is left.
TEST(Extraction, AStopEndsItPromptlyLeavingOnlyWholeRecords)
{
    struct Case {
        const char* what;
        int records;
        std::size_t recordSize;
        int stopAfterAsks;
        std::size_t mostFiles;   // the script's and the records'
    };
    const Case cases[] = {
        {"20,000 records of one byte", 20000, 1, 100, 200},
        {"one record of 32 MiB", 1, std::size_t{32} << 20, 20, 1},
        {"stopped before anything is read", 50, 10, 0, 1},
    };
    for (const Case& c : cases) {
        std::string package = "\r\n[scrScript]&n&m&1&2&3&0&[interpreter]<image>begin.jpg<end>";
        std::map<std::string, std::string> records;
        for (int i = 0; i < c.records; ++i) {
            const std::string name = "r" + std::to_string(i) + ".jpg";
            records[name] = std::string(c.recordSize, static_cast<char>('a' + i % 26));
            package += "<image>" + name + records[name] + "<end>";
        }
        TempFolder source;
        writeFile(source / "show.scr", package);
        TempFolder target;
        std::atomic<int> asks = 0;
        const StopCheck stop = [&] { return asks++ >= c.stopAfterAsks; };
        EXPECT_FALSE(ScriptProcessor::extractPackage(source / "show.scr", target.path(), stop)) << c.what;
        const auto files = contentsOf(target.path());
        EXPECT_LE(files.size(), c.mostFiles) << c.what;
        for (const auto& [name, bytes] : files) {
            if (name == "tempScript.scc")
                continue;
            ASSERT_TRUE(records.contains(name)) << c.what << ": " << name << " is no whole record";
            EXPECT_EQ(bytes, records[name]) << c.what << ": " << name;
        }
    }
}

TEST(Extraction, RecordsComeBackWholeOnAnotherFileSystemAndFromAPipe)
{
    std::mt19937 random(9);
    // Media a record can carry: no "<end>" followed by "<image>".
    std::string media = trickyMedia(random, 3 << 20);
    for (std::size_t at = 0; (at = media.find("<end><image>", at)) != std::string::npos;)
        media[at + 5] = 'x';
    const std::string package = "\r\n[scrScript]&n&m&1&2&3&0&[interpreter]<image>begin.jpg<end><image>a.jpg" + media +
                                "<end><image>b.wav<end>";
    TempFolder source;
    writeFile(source / "show.scr", package);
    std::vector<fs::path> targets = {source.path()};
    if (fs::is_directory("/dev/shm"))
        targets.push_back("/dev/shm");
    for (const fs::path& base : targets) {
        std::string pattern = (base / "brel-extract-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        ASSERT_TRUE(ScriptProcessor::extractPackage(source / "show.scr", pattern)) << base;
        EXPECT_EQ(readFile(fs::path(pattern) / "a.jpg"), media) << base;
        EXPECT_EQ(readFile(fs::path(pattern) / "b.wav"), "") << base;
        fs::remove_all(pattern);
    }
    const fs::path fifo = source / "show.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { writeFile(fifo, package); });
    TempFolder target;
    const bool read = ScriptProcessor::extractPackage(fifo, target.path());
    writer.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(readFile(target / "a.jpg"), media);
    EXPECT_EQ(contentsOf(target.path()).size(), 3u);
}

TEST(Extraction, AReaderGivesWindowsOnlyForward)
{
    const std::string bytes = "0123456789abcdef";
    BlockReader memory(bytes);
    EXPECT_EQ(memory.at(4, 3), "456789abcdef");
    EXPECT_TRUE(memory.endsAt(4, 12));
    EXPECT_EQ(memory.find("cd", 0), 12u);
    std::string passed;
    EXPECT_EQ(memory.find("zz", 3, &passed), std::string_view::npos);
    EXPECT_EQ(passed, "3456789abcdef");
    EXPECT_TRUE(memory.at(17, 1).empty());

    TempFolder folder;
    std::string big(3 * BlockReader::kLeastBlockSize, 'x');
    big.replace(BlockReader::kLeastBlockSize - 2, 4, "<en>");   // across the first block's end
    writeFile(folder / "f", big);
    BlockReader file(BlockReader::kLeastBlockSize);
    ASSERT_TRUE(file.open(folder / "f"));
    EXPECT_EQ(file.find("<en>", 0), BlockReader::kLeastBlockSize - 2);
    EXPECT_EQ(file.at(2 * BlockReader::kLeastBlockSize, 1).size(), BlockReader::kLeastBlockSize);
    EXPECT_TRUE(file.at(5, 1).empty()) << "behind the window";
    EXPECT_FALSE(file.failed());
    BlockReader missing;
    EXPECT_FALSE(missing.open(folder / "none"));
}

// One reader over many files in turn (as the compiler reads a show's media): each file from
// its own start, whatever the last one left in the buffers or where it stopped.
TEST(Extraction, AReaderOpenedAgainReadsTheNextFileFromItsStart)
{
    TempFolder folder;
    std::mt19937 random(5);
    const std::size_t block = BlockReader::kLeastBlockSize;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"long", trickyMedia(random, 5 * block + 3)}, {"short", "abc"}, {"empty", ""},
        {"two-blocks", trickyMedia(random, 2 * block)}, {"again-short", "xy<end>"}};
    BlockReader reader(block);
    for (const auto& [name, bytes] : files) {
        writeFile(folder / name, bytes);
        ASSERT_TRUE(reader.open(folder / name)) << name;
        std::string read;
        EXPECT_EQ(reader.find("\xff\xfe\xfd never", 0, &read), std::string_view::npos) << name;
        EXPECT_TRUE(read == bytes) << name;
        EXPECT_FALSE(reader.failed()) << name;
    }
    // Left half-way through, too.
    ASSERT_TRUE(reader.open(folder / "long"));
    EXPECT_EQ(reader.at(3 * block, 1).size() > 0, true);
    ASSERT_TRUE(reader.open(folder / "short"));
    EXPECT_EQ(reader.at(0, 3), "abc");
    EXPECT_FALSE(reader.open(folder / "none"));
}

// A user of the reader's windows that keeps what it is given, as the record writer does, and
// checks each piece when it is said to be done with it: the reader must not have read over it
// before.
class KeepingUser final : public WindowUser {
public:
    void take(std::string_view bytes) { given.emplace_back(bytes, std::string(bytes)); }
    std::uint64_t handedOver() const override { return given.size(); }
    void waitFor(std::uint64_t mark) override
    {
        for (; done < mark; ++done)
            EXPECT_EQ(given[done].first, given[done].second) << "piece " << done << " was read over";
    }
    std::vector<std::pair<std::string_view, std::string>> given;
    std::size_t done = 0;
};

TEST(Extraction, AReaderKeepsTheBytesItGaveAwayUntilTheirUserIsDone)
{
    std::mt19937 random(5);
    TempFolder folder;
    writeFile(folder / "f", trickyMedia(random, 10 * BlockReader::kLeastBlockSize + 123));
    KeepingUser user;
    {
        BlockReader reader(BlockReader::kLeastBlockSize, &user);
        ASSERT_TRUE(reader.open(folder / "f"));
        // Pieces of every window, and a window that asks past the buffer every few steps.
        for (std::uint64_t at = 0;;) {
            const std::string_view window = reader.at(at, 100);
            if (window.size() < 100)
                break;
            user.take(window.substr(0, window.size() / 3));
            user.take(window.substr(window.size() - 90, 10));
            at += window.size() - 50;
        }
        EXPECT_GT(user.given.size(), 20u);
        // Pieces not yet waited for are still whole while the reader lives ...
        for (std::size_t i = user.done; i < user.given.size(); ++i)
            EXPECT_EQ(user.given[i].first, user.given[i].second) << "piece " << i;
    }
    // ... and it waited for all of them before its buffers went.
    EXPECT_EQ(user.done, user.given.size());
}

// Extraction in a child process that may write no file longer than `limit` bytes.
void extractWithFileSizeLimit(const std::function<void()>& extract, rlim_t limit)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of ending the child
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        extract();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A record that cannot be written whole leaves the file an earlier record of its name gave,
// and no part of its own; the records after it are written.
TEST(Extraction, ARecordThatCannotBeWrittenLeavesTheFileBeforeIt)
{
    std::mt19937 random(3);
    const std::string a = trickyMedia(random, 500), c = trickyMedia(random, 300), d = trickyMedia(random, 1500);
    std::string package = "\r\n[scrScript]&n&m&1&2&3&0&[interpreter]<image>begin.jpg<end>";
    package += "<image>a.jpg" + a + "<end>";
    package += "<image>a.jpg" + trickyMedia(random, 3000) + "<end>";    // whole in the head
    package += "<image>c.jpg" + c + "<end>";
    package += "<image>c.jpg" + trickyMedia(random, 20000) + "<end>";   // written in parts
    package += "<image>d.jpg" + d + "<end>";
    TempFolder source;
    writeFile(source / "show.scr", package);

    for (const bool fromFile : {true, false}) {
        TempFolder target;
        extractWithFileSizeLimit([&] {
            if (fromFile)
                ScriptProcessor::extractPackage(source / "show.scr", target.path());
            else
                ScriptProcessor::extractPackageBytes(package, target.path());
        }, 2000);
        const auto files = contentsOf(target.path());
        EXPECT_EQ(files.size(), 4u) << "no part left behind";
        EXPECT_TRUE(files.at("a.jpg") == a) << "from the file: " << fromFile;
        EXPECT_TRUE(files.at("c.jpg") == c) << "from the file: " << fromFile;
        EXPECT_TRUE(files.at("d.jpg") == d) << "from the file: " << fromFile;
        EXPECT_TRUE(files.contains("tempScript.scc"));
    }
}

TEST(Extraction, AppendedFilesArriveWholeOnEitherFileSystem)
{
    std::mt19937 random(3);
    TempFolder folder;
    const std::string bytes = trickyMedia(random, 1 << 20);
    writeFile(folder / "source", bytes);
    std::vector<fs::path> targets = {folder.path()};
    if (fs::is_directory("/dev/shm"))
        targets.push_back("/dev/shm");
    for (const fs::path& base : targets) {
        const fs::path target = base / ("brel-append-" + std::to_string(getpid()));
        writeFile(target, "head");
        EXPECT_EQ(ScriptProcessor::appendFile(folder / "source", target), 0) << base;
        EXPECT_EQ(readFile(target), "head" + bytes) << base;
        EXPECT_EQ(ScriptProcessor::appendImages(target, {(folder / "source").string()}, {"s.png"}, kRecordMarker,
                                                kUnusedEndMarker),
                  0);
        EXPECT_EQ(readFile(target), "head" + bytes + "[interpreter]<image>begin.jpg<end><image>s.png" + bytes + "<end>");
        fs::remove(target);
    }
}

} // namespace

namespace {

// A writer asked to stop leaves out the records after the question said yes.
TEST(Extraction, AppendingRecordsStopsWhenAsked)
{
    TempFolder folder;
    writeFile(folder / "a", "AAA");
    writeFile(folder / "b", "BBB");
    for (const int recordsBeforeStop : {0, 1, 2}) {
        const fs::path target = folder / ("target" + std::to_string(recordsBeforeStop));
        int asked = 0;
        EXPECT_EQ(ScriptProcessor::appendImages(target, {(folder / "a").string(), (folder / "b").string()},
                                                {"a.png", "b.png"}, kRecordMarker, kUnusedEndMarker,
                                                [&] { return asked++ >= recordsBeforeStop; }),
                  0);
        const std::string all[] = {"<image>a.pngAAA<end>", "<image>b.pngBBB<end>"};
        std::string expected = "[interpreter]<image>begin.jpg<end>";
        for (int i = 0; i < recordsBeforeStop; ++i)
            expected += all[i];
        EXPECT_EQ(readFile(target), expected) << recordsBeforeStop;
    }
}

} // namespace

namespace {

// A file opened for reading and writing, closed with the test.
struct OpenFile {
    explicit OpenFile(const fs::path& file, std::string_view bytes)
    {
        writeFile(file, bytes);
        fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~OpenFile() { ::close(fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd = -1;
};

// Records written from open files of a known size, as the compiler writes its staged copies:
// each whole, read from its start wherever the file stood; a file that is no longer its size
// (cut short or grown since it was measured) ends the writing and is named; so does a failed
// read.
TEST(AppendRecords, WritesEachFileAtItsSizeAndNamesOneThatChanged)
{
    TempFolder folder;
    OpenFile a(folder / "a", "AAAA");
    OpenFile b(folder / "b", "BB");
    OpenFile aFolder(folder / "x", "");
    ::close(aFolder.fd);
    aFolder.fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::lseek(a.fd, 3, SEEK_SET);   // where the copy left it, say
    struct Case {
        const char* name;
        std::vector<RecordSource> records;
        RecordsWritten::Result result;
        std::size_t record;
        std::string written;   // after "[interpreter]" and the dummy record
    };
    const Case cases[] = {
        {"whole", {{"a.png", a.fd, 4}, {"none.wav", -1, 0}, {"b.png", b.fd, 2}}, RecordsWritten::Result::Written, 0,
         "<image>a.pngAAAA<end><image>none.wav<end><image>b.pngBB<end>"},
        {"cut short", {{"a.png", a.fd, 4}, {"b.png", b.fd, 3}}, RecordsWritten::Result::SourceChanged, 1,
         "<image>a.pngAAAA<end><image>b.pngBB"},
        {"grown", {{"a.png", a.fd, 3}}, RecordsWritten::Result::SourceChanged, 0, "<image>a.pngAAAA"},
        {"unreadable", {{"b.png", b.fd, 2}, {"x.png", aFolder.fd, 1}}, RecordsWritten::Result::SourceFailed, 1,
         "<image>b.pngBB<end><image>x.png"},
    };
    for (const Case& c : cases) {
        OpenFile target(folder / "target", "core");
        ::lseek(target.fd, 0, SEEK_END);
        const RecordsWritten written = appendRecords(target.fd, c.records, {});
        EXPECT_EQ(written.result, c.result) << c.name;
        EXPECT_EQ(written.record, c.record) << c.name;
        EXPECT_EQ(readFile(folder / "target"), "core[interpreter]<image>begin.jpg<end>" + c.written) << c.name;
    }
}

// A stop is looked for between the steps of a copy: a file of many steps stopped after its
// first is not copied further, into a file (copy_file_range) or into a pipe (sendfile).
TEST(CopyBytes, LooksForAStopBetweenSteps)
{
    TempFolder folder;
    const std::uint64_t size = 4 * kCopyStep + 5;
    writeFile(folder / "source", std::string(size, 'S'));
    for (const bool toPipe : {false, true}) {
        const int in = ::open((folder / "source").c_str(), O_RDONLY | O_CLOEXEC);
        int pipeEnds[2] = {-1, -1};
        int out = -1;
        std::thread drain;
        std::atomic<std::uint64_t> drained{0};
        if (toPipe) {
            ASSERT_EQ(::pipe(pipeEnds), 0);
            out = pipeEnds[1];
            drain = std::thread([&] {
                char buffer[1 << 16];
                for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
                    drained += static_cast<std::uint64_t>(got);
            });
        } else {
            out = ::open((folder / "target").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        }
        int asked = 0;
        const CopiedBytes copied = copyBytes(in, out, UINT64_MAX, [&] { return ++asked > 1; });
        EXPECT_TRUE(copied.stopped) << toPipe;
        EXPECT_TRUE(copied.ok) << toPipe;
        EXPECT_GT(copied.bytes, 0u) << toPipe;
        EXPECT_LE(copied.bytes, kCopyStep) << toPipe;
        ::close(out);
        ::close(in);
        if (toPipe) {
            drain.join();
            ::close(pipeEnds[0]);
            EXPECT_EQ(drained, copied.bytes);
        } else {
            EXPECT_EQ(fs::file_size(folder / "target"), copied.bytes);
        }
        // And a copy with no stop asked goes to the end, or to its limit.
        const int again = ::open((folder / "source").c_str(), O_RDONLY | O_CLOEXEC);
        const int whole = ::open((folder / "whole").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_EQ(copyBytes(again, whole, size - 1).bytes, size - 1);
        EXPECT_EQ(copyBytes(again, whole).bytes, 1u);
        ::close(again);
        ::close(whole);
        EXPECT_EQ(fs::file_size(folder / "whole"), size);
    }
}

} // namespace
