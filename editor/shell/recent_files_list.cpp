#include "editor/shell/recent_files_list.h"

#include "editor/forms/vb_errors.h"

#include <fstream>
#include <iterator>

namespace editor {

bool readTextLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    lines.clear();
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
    return true;
}

namespace {

void writeEmpty(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) forms::raise(forms::ErrorKind::FileAccess, "Path/File access error: " + file.string());
}

}  // namespace

void RecentFilesList::read() {
    entries_.clear();
    std::vector<std::string> lines;
    if (!readTextLines(file_, lines)) {
        writeEmpty(file_);
        return;
    }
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
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) forms::raise(forms::ErrorKind::FileAccess, "Path/File access error: " + file_.string());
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
    writeEmpty(file_);
}

}  // namespace editor
