#pragma once
// Staging: every media file the script names is copied into the program folder under a
// name of its own, and the script is rewritten to refer to that name.

#include <filesystem>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

inline constexpr std::string_view kStagingPrefix = "brelquarnscrtemp_";

// A record name for a media file: the prefix and the file's own name when that name can
// stand in a record (one "." and a three-character extension, no character that the script
// or the package would misread); otherwise a cleaned name of that shape. A `counter` above
// 0 tells apart two different files of the same name.
std::string stagedNameFor(std::string_view fileName, int counter = 0);

struct StagedFile {
    std::string source;   // the path as the script names it
    std::string name;     // the staged name, also the record name
};

// Kept lean: a hostile script may name hundreds of thousands of different files.
class StagingPlan {
public:
    // The staged name of a source: one source used twice is staged once, two different
    // sources never share a name.
    const std::string& stage(const std::string& source) { return files_[add(source)].name; }
    // The same, giving the index of the source's entry in files().
    std::size_t add(const std::string& source);
    // In staging order; an entry stays where it is while more are added.
    const std::deque<StagedFile>& files() const { return files_; }

private:
    std::deque<StagedFile> files_;
    // Entries by the hash of their file's identity (each hit checked against the identity).
    std::unordered_multimap<std::size_t, std::size_t> bySource_;
    std::unordered_set<std::string_view> names_;   // views of the names in files_
};
