#include "editor/shell/recent_files_list.h"

#include "editor/shell/file_replacement.h"
#include "platform/program_folder/plain_file.h"

#include "editor/forms/vb_errors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace editor {

std::vector<std::string> textLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            pending = false;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(line);
    return lines;
}

namespace {

// A new, empty list file where none stands; one that came meanwhile is left alone.
void createEmpty(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
        forms::raise(forms::ErrorKind::FileAccess, "Path/File access error: " + file.string());
    if (fd >= 0) ::close(fd);
}

}  // namespace

void RecentFilesList::read() {
    entries_.clear();
    // The program folder may come from anywhere: a link at the name is not followed.
    const program_folder::PlainFileBytes bytes = program_folder::readPlainFile(file_, kLargestFile, false);
    if (!bytes) {
        std::error_code error;
        if (std::filesystem::symlink_status(file_, error).type() == std::filesystem::file_type::not_found)
            createEmpty(file_);
        return;
    }
    const std::vector<std::string> lines = textLines(bytes.bytes);
    std::size_t next = 0;
    int read = 0;
    while (next < lines.size() && read < kMaxEntries) {
        // A title without its path ends the list; the complete entries before it stay.
        if (next + 1 >= lines.size()) return;
        RecentEntry entry{lines[next], lines[next + 1]};
        next += 2;
        ++read;
        if (!entry.title.empty()) entries_.push_back(entry);
    }
}

void RecentFilesList::save() const {
    std::string text;
    for (const RecentEntry& e : entries_) text += e.title + "\r\n" + e.path + "\r\n";
    replaceFileContents(file_, text, LinkAtName::Replace);
}

bool RecentFilesList::add(const std::string& path, const std::string& title) {
    // The file holds one title or path per line.
    for (const std::string* text : {&path, &title})
        if (text->find_first_of("\r\n") != std::string::npos) return false;
    for (const RecentEntry& e : entries_)
        if (e.title == title) return false;
    entries_.insert(entries_.begin(), RecentEntry{title, path});
    if (static_cast<int>(entries_.size()) > kMaxEntries) entries_.resize(kMaxEntries);
    return true;
}

void RecentFilesList::drop(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    entries_.erase(entries_.begin() + index);
}

void RecentFilesList::clear() {
    entries_.clear();
    save();
}

}  // namespace editor
