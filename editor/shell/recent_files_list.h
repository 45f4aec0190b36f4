#pragma once
// The list of recently used script files kept in "recentFiles.txt": up to five entries of two
// lines each, the file title and the full path, newest first.

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

struct RecentEntry {
    std::string title;
    std::string path;
    bool operator==(const RecentEntry&) const = default;
};

class RecentFilesList {
public:
    static constexpr int kMaxEntries = 5;
    static constexpr const char* kFileName = "recentFiles.txt";

    explicit RecentFilesList(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads up to five entries. Only a plain file of a list's size is read, opened without
    // following a link or waiting on a pipe: anything else at the name (a link, a pipe, a
    // device, a huge file) is left as it is and gives an empty list. A missing file is created
    // empty; a title line at the end of the file without its path line is left out with
    // nothing else. Entries with an empty title are left out.
    void read();

    // Writes the entries (title line, path line, CR LF each) into a new file that takes the
    // name, whatever stood there (a link is replaced, never written through); a failure is a
    // FileAccess error.
    void save() const;

    // Puts (title, path) on top and drops a sixth entry. Returns false, changing nothing, when
    // an entry of that title (same letter case) is listed already, or when the title or path
    // holds a line break, which the file cannot carry.
    bool add(const std::string& path, const std::string& title);

    // Drops entry `index` (0-based); nothing for an index outside the list.
    void drop(int index);

    // Empties the list and the file (a new, empty one).
    void clear();

    // Larger than any list of five entries (paths included) the editor writes.
    static constexpr std::size_t kLargestFile = 64 * 1024;

    const std::vector<RecentEntry>& entries() const { return entries_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::vector<RecentEntry> entries_;
};

// A text's lines: a line ends at CR LF, LF or CR; a break at the very end starts no further
// line.
std::vector<std::string> textLines(const std::string& bytes);

}  // namespace editor
