#include "editor/shell/screensaver_handover.h"

#include "editor/shell/file_replacement.h"
#include "editor/shell/script_file.h"

#include "platform/program_folder/plain_file.h"
#include "platform/program_folder/program_folder.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace editor::handover {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

void plainRename(const fs::path& from, const fs::path& to, std::error_code& error) { fs::rename(from, to, error); }

// A name beside `target` that no other file has yet.
fs::path temporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = "." + target.filename().string() + ".part-" + std::to_string(::getpid()) + "-";
    for (;;) {
        fs::path candidate = target.parent_path() / (stem + std::to_string(counter++));
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
    }
}

}  // namespace

bool isHandOverName(std::string_view name) {
    for (const char* handOver : {kScriptName, kCoreName, kOutputName})
        if (equalIgnoringCase(name, handOver)) return true;
    return false;
}

bool isHandOverFile(const fs::path& programFolder, const fs::path& file) {
    if (!isHandOverName(file.filename().string())) return false;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    return sameFolder(folder, programFolder);
}

namespace {

// Removes the spellings of `name` in `folder` that `goes` takes.
void removeSpellingsIf(const fs::path& folder, std::string_view name, const std::function<bool(const fs::path&)>& goes) {
    std::vector<fs::path> spellings;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (equalIgnoringCase(it->path().filename().string(), name)) spellings.push_back(it->path());
    for (const fs::path& file : spellings)
        if (goes(file)) fs::remove(file, error);
}

}  // namespace

bool namesStagedCopies(const fs::path& file) {
    const program_folder::PlainFileBytes read = program_folder::readPlainFile(file, Module1::kLargestScriptBytes, false);
    return read && read.bytes.find("\\" + std::string(kStagingPrefix)) != std::string::npos;
}

HandOverCleanup::~HandOverCleanup() {
    removeAllSpellings(folder_, kOutputName);
    const auto isStaged = [](const std::optional<program_folder::FileVersion>& staged, const fs::path& file) {
        return staged && program_folder::versionAt(file) == staged;
    };
    removeSpellingsIf(folder_, kCoreName, [&](const fs::path& file) { return isStaged(core, file); });
    removeSpellingsIf(folder_, kScriptName,
                      [&](const fs::path& file) { return isStaged(script, file) || namesStagedCopies(file); });
}

void removeAllSpellings(const fs::path& folder, std::string_view name) {
    // Each pass removes the newest spelling; stop when none is left or one cannot go.
    for (int pass = 0; pass < 64; ++pass) {
        const auto found = program_folder::findIgnoringCase(folder, name);
        if (!found) return;
        std::error_code error;
        if (!fs::remove(*found, error)) return;
    }
}

void removeHandOverFiles(const fs::path& programFolder) {
    for (const char* name : {kScriptName, kCoreName, kOutputName}) removeAllSpellings(programFolder, name);
}

bool isUnfinishedOutputName(std::string_view name) {
    const std::string head = std::string(".") + kOutputName + "-";
    constexpr std::string_view tail = ".part";
    constexpr std::size_t kUniquePart = 6;  // what mkstemps fills in
    if (name.size() != head.size() + kUniquePart + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
        return false;
    const std::string_view unique = name.substr(head.size(), kUniquePart);
    return std::all_of(unique.begin(), unique.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

void removeCompilerLeftovers(const fs::path& programFolder) {
    // What a running build holds (a compiler started from the console beside the editor's) stays.
    program_folder::removeUnheldFiles(programFolder, [](std::string_view name) {
        return name.starts_with(kStagingPrefix) || isUnfinishedOutputName(name);
    });
}

namespace {

// The error's first path is the file at fault (the source that cannot be read, or the copy that
// cannot be made or written), its second the other one.
[[noreturn]] void copyFailed(const fs::path& atFault, const fs::path& other, int error) {
    throw fs::filesystem_error("cannot copy", atFault, other, std::error_code(error, std::generic_category()));
}

// Opens `from` for reading, taking only a plain file (`mode` gets its mode): a pipe is not
// waited on. `follow` says whether a link at the name is followed. Throws as copyIntoNewFile does.
int openSource(const fs::path& from, const fs::path& to, bool follow, mode_t& mode) {
    program_folder::PlainFile in = program_folder::openPlainFile(from, follow);
    if (!in.fd) copyFailed(from, to, in.notAPlainFile ? EPERM : in.error);
    mode = in.mode;
    return in.fd.release();
}

// Copies the plain file open as `in` (closed here) to `to`, a new file: nothing planted under
// that name is written through, and a name that stands already is an error. The copy gets
// `mode`. Throws std::filesystem::filesystem_error, leaving no copy. The copy's version.
program_folder::FileVersion copyIntoNewFile(int in, const fs::path& from, const fs::path& to, mode_t mode) {
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        copyFailed(to, from, error);
    }
    int error = 0;
    bool readFailed = false;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = errno;
            readFailed = got < 0;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR) error = errno;
            if (put > 0) done += put;
        }
        if (error != 0) break;
    }
    if (error == 0 && ::fchmod(out, mode) != 0) error = errno;
    const std::optional<program_folder::FileVersion> version = program_folder::versionOf(out);
    if (!version && error == 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    if (error != 0) {
        ::unlink(to.c_str());
        if (readFailed) copyFailed(from, to, error);
        copyFailed(to, from, error);
    }
    return *version;
}

}  // namespace

program_folder::FileVersion stageScript(const fs::path& programFolder, const fs::path& script) {
    removeAllSpellings(programFolder, kScriptName);
    const fs::path to = programFolder / kScriptName;
    // The user's script may be a link of the user's own, which is followed.
    mode_t mode = 0;
    return copyIntoNewFile(openSource(script, to, true, mode), script, to, S_IRUSR | S_IWUSR);
}

program_folder::FileVersion stageCore(const fs::path& programFolder, const std::string& coreFileName) {
    removeAllSpellings(programFolder, kCoreName);
    const fs::path from = programFolder / coreFileName;
    const fs::path to = programFolder / kCoreName;
    // The listing refused links already; opening without following keeps it so if the folder
    // changed since.
    mode_t mode = 0;
    const int in = openSource(from, to, false, mode);
    // The copy keeps the core's permissions: the screensaver file built from it is a program.
    return copyIntoNewFile(in, from, to, mode & 07777);
}

std::error_code replaceFile(const fs::path& source, const fs::path& target) {
    return replaceFile(source, target, plainRename, syncToDisk);
}

std::error_code replaceFile(const fs::path& source, const fs::path& target, const RenameStep& rename) {
    return replaceFile(source, target, rename, syncToDisk);
}

std::error_code replaceFile(const fs::path& source, const fs::path& target, const RenameStep& rename,
                            const SyncStep& sync) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The new bytes are on disk before they take the place of the old ones.
    std::error_code error = sync(source);
    // A file system that cannot sync has nothing to wait for.
    if (error == std::errc::invalid_argument) error.clear();
    if (error) return error;
    rename(source, target, error);
    if (!error) sync(folder);
    if (error != std::errc::cross_device_link) return error;

    // Another file system: the new file is completed beside the target first.
    const fs::path part = temporaryBeside(target);
    error.clear();
    fs::copy_file(source, part, fs::copy_options::none, error);
    if (!error) error = sync(part);
    if (!error) rename(part, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return error;
    }
    sync(folder);
    return error;
}

}  // namespace editor::handover
