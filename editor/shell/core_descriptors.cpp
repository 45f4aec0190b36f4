/*
 * Finds the player cores announced in the program folder. FileListing takes a sorted snapshot of
 * the folder's visible regular files. listCores picks the files with the "core" extension, reads
 * each with readCoreDescriptor and keeps it only when isUsableCoreFile accepts the core it names.
 * findCoreFile reruns that whole scan for each lookup.
 */
#include "editor/shell/core_descriptors.h"

#include "editor/shell/screensaver_handover.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace fs = std::filesystem;

namespace editor {

namespace {

// Descriptors are three short lines; a longer line is no descriptor's.
constexpr std::size_t kLongestLine = 4096;

std::string lowered(std::string_view text) {
    std::string out(text);
    // Passing each char as unsigned char keeps bytes above 127 from reaching tolower as negative
    // values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool readLine(std::istream& in, std::string& line) {
    line.clear();
    char c = 0;
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n') break;
        // A line that reaches 4096 characters without a line break fails the whole read instead of
        // being cut.
        if (line.size() >= kLongestLine) return false;
        line.push_back(c);
    }
    // An empty line still counts when its "\n" was read; only reaching the end of the file before
    // any character fails.
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

std::string getExtension(const std::string& theString) {
    const std::size_t dot = theString.rfind('.');
    if (dot == std::string::npos) return {};
    return theString.substr(dot + 1);
}

void FileListing::setPath(const fs::path& folder) {
    folder_ = folder;
    files_.clear();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // Entries whose type cannot be read are skipped, and an iteration error ends the listing
        // with what was found so far.
        if (name.empty() || name.front() == '.' || !it->is_regular_file(typeError)) continue;
        files_.push_back(name);
    }
    std::sort(files_.begin(), files_.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowered(a);
        const std::string lb = lowered(b);
        // The order ignores case, with ties broken by the raw bytes: "B.core", "a.core" and
        // "A.core" sort as "A.core", "a.core", "B.core".
        return la != lb ? la < lb : a < b;
    });
}

std::optional<CoreDescriptor> readCoreDescriptor(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string header;
    CoreDescriptor descriptor;
    if (!readLine(in, header) || header != kCoreDescriptorHeader) return std::nullopt;
    if (!readLine(in, descriptor.displayName) || !readLine(in, descriptor.fileName)) return std::nullopt;
    return descriptor;
}

bool isUsableCoreFile(const fs::path& programFolder, const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    // The length 3 keeps the NUL in the set; a plain literal would end at it.
    if (fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    if (handover::isHandOverName(fileName)) return false;
    // The core itself, not a link: a link could carry any file of the user into a screensaver.
    std::error_code error;
    // symlink_status does not follow the link, so a link reads as a symlink, not a regular file. A
    // missing file gives false.
    return fs::is_regular_file(fs::symlink_status(programFolder / fileName, error));
}

std::vector<CoreDescriptor> listCores(const FileListing& listing) {
    std::vector<CoreDescriptor> cores;
    for (const std::string& name : listing.files()) {
        if (getExtension(name) != kCoreDescriptorExtension) continue;
        auto descriptor = readCoreDescriptor(listing.path() / name);
        if (descriptor && isUsableCoreFile(listing.path(), descriptor->fileName)) cores.push_back(*descriptor);
    }
    return cores;
}

std::optional<std::string> findCoreFile(const FileListing& listing, const std::string& displayName) {
    for (const CoreDescriptor& core : listCores(listing))
        if (core.displayName == displayName) return core.fileName;
    return std::nullopt;
}

}  // namespace editor
