#pragma once
// Player cores of the program folder. Each core is announced by a small descriptor file whose
// extension is "core": the line "[Screensaver Core]", the display name shown in the core list,
// and the file name of the core in the program folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr const char* kCoreDescriptorHeader = "[Screensaver Core]";
inline constexpr const char* kCoreDescriptorExtension = "core";

// The text after the last dot of theString; empty when it holds no dot or ends with one.
std::string getExtension(const std::string& theString);

// The files of one folder as a hidden file list shows them: the visible regular files (names
// not starting with a dot), alphabetical without regard to case. The listing is taken when the
// folder is set and kept until it is set again.
class FileListing {
public:
    void setPath(const std::filesystem::path& folder);
    const std::filesystem::path& path() const { return folder_; }
    const std::vector<std::string>& files() const { return files_; }

private:
    std::filesystem::path folder_;
    std::vector<std::string> files_;
};

struct CoreDescriptor {
    std::string displayName;
    std::string fileName;  // a bare name in the program folder
    bool operator==(const CoreDescriptor&) const = default;
};

// The first three lines of a descriptor file; nothing when the file cannot be read, its first
// line is not exactly the header or it ends before the third line. A line break may be "\n" or
// "\r\n".
std::optional<CoreDescriptor> readCoreDescriptor(const std::filesystem::path& file);

// Whether a descriptor may name `fileName` as its core: a bare name (no folder part, not "." or
// ".."), none of the names the build hands over to the compiler, and an existing regular file
// of `programFolder` that is no symbolic link.
bool isUsableCoreFile(const std::filesystem::path& programFolder, const std::string& fileName);

// The usable descriptors among the listed files, in the listing's order.
std::vector<CoreDescriptor> listCores(const FileListing& listing);

// The core file of the first usable descriptor whose display name equals `displayName` (case
// counts); nothing when none does.
std::optional<std::string> findCoreFile(const FileListing& listing, const std::string& displayName);

}  // namespace editor
