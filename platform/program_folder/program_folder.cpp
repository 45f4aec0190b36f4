#include "program_folder.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace program_folder {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

fs::path executablePath()
{
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

fs::path folder() { return executablePath().parent_path(); }

std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name)
{
    // Several spellings may stand side by side on Linux; the newest was written last and is
    // the one meant (a stale "defaultScript.scc" must not win over a fresh "defaultscript.scc").
    struct Match {
        fs::path path;
        fs::file_time_type written;
        bool exact;
    };
    std::optional<Match> best;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (!equalIgnoringCase(entry, name))
            continue;
        std::error_code timeError;
        const Match match{it->path(), fs::last_write_time(it->path(), timeError), entry == name};
        const bool better = !best || match.written > best->written ||
                            (match.written == best->written &&
                             (match.exact > best->exact ||
                              (match.exact == best->exact && match.path < best->path)));
        if (better)
            best = match;
    }
    if (!best)
        return std::nullopt;
    return best->path;
}

fs::path resolve(const fs::path& folder, std::string_view name)
{
    return findIgnoringCase(folder, name).value_or(folder / name);
}

} // namespace program_folder
