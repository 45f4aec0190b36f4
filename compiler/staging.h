#pragma once
// Staging: every media file the script names is copied into the program folder under a
// name of its own, and the script is rewritten to refer to that name.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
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

class StagingPlan {
public:
    // The staged name of a source: one source used twice is staged once, two different
    // sources never share a name.
    const std::string& stage(const std::string& source);
    // The staged name given to a source before (the same file under another spelling of
    // its path included); empty when it was never staged.
    std::string nameOf(const std::string& source) const;
    const std::vector<StagedFile>& files() const { return files_; }

private:
    std::vector<StagedFile> files_;
    std::map<std::string, std::size_t> bySource_;
    std::set<std::string> names_;
};
