#pragma once
// The program folder holds the programs and the files they hand each other. Its names were
// meant to compare without regard to case ("defaultscript.scc" is "defaultScript.scc").

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace program_folder {

// The running executable's path, read through /proc/self/exe; empty when it cannot be read.
std::filesystem::path executablePath();

// The folder of the running executable; empty when it cannot be read.
std::filesystem::path folder();

// The entry of `folder` whose name equals `name` without regard to ASCII case; of several,
// the most recently written (the exact spelling, then name order, on a tie); nothing when
// there is none.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& folder, std::string_view name);

// The path under which `name` lives in `folder`: an existing entry of that name in any case,
// or else `folder / name`.
std::filesystem::path resolve(const std::filesystem::path& folder, std::string_view name);

// Removes the plain files of `folder` whose names `matches` takes and that no running program
// holds. A program that makes such a file holds an exclusive lock (flock) on it while the file
// lives, so whatever is unheld was left by one that was killed. Links and files of other kinds
// are left alone, never followed or opened blocking.
void removeUnheldFiles(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches);

// What stands under a name that another run may hold, after freeName.
enum class NameState {
    Free,       // nothing stands there any more
    Held,       // a plain file that a running program holds (or that cannot be opened to tell)
    InTheWay,   // something that could not be removed (a folder, say); errno tells why
};

// Removes what stands at `file` unless a running program holds it: a plain file only while no
// program holds its lock (and only the very file found unheld), a link or any other kind of
// entry as it stands (a link is never followed).
NameState freeName(const std::filesystem::path& file);

} // namespace program_folder
