#pragma once
// The private folder the show's files are extracted into: made fresh and readable by its
// owner alone, and removed with everything in it when the show ends. Nothing of the show
// is ever written or deleted outside it.
//
// A running player holds a lock on its folder (flock on the folder itself) for as long as
// the folder lives. Folders of a player killed outright with its guard stay behind
// unlocked; a later start removes them.

#include <filesystem>

class MediaFolder {
public:
    // A new folder under the system's temporary folder ($TMPDIR, else /tmp), locked.
    static MediaFolder create();

    MediaFolder() = default;
    MediaFolder(MediaFolder&& other) noexcept;
    MediaFolder& operator=(MediaFolder&& other) noexcept;
    MediaFolder(const MediaFolder&) = delete;
    MediaFolder& operator=(const MediaFolder&) = delete;
    ~MediaFolder();

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    // `name` inside the folder, or nothing for a name that is not a bare file name.
    std::filesystem::path fileFor(const std::string& name) const;
    // Removes the folder and everything in it, then lets go of its lock; later calls do
    // nothing.
    void remove();

private:
    std::filesystem::path path_;
    int lock_ = -1;   // the folder, open and locked
};

// The name every show folder gets: this prefix and six characters of mkdtemp.
inline constexpr const char* kShowFolderPrefix = "vantel-show-";

// Removes the show folders in `base` (directly in it) that no running player holds: only
// real folders (never a link) named after the pattern and owned by the current user, each
// emptied without following any link in it. The number removed.
int removeStaleShowFolders(const std::filesystem::path& base);
