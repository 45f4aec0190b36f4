#pragma once
// The private folder the show's files are extracted into: made fresh and readable by its
// owner alone, and removed with everything in it when the show ends. Nothing of the show
// is ever written or deleted outside it.

#include <filesystem>

class MediaFolder {
public:
    // A new folder under the system's temporary folder ($TMPDIR, else /tmp).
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
    // Removes the folder and everything in it; later calls do nothing.
    void remove();

private:
    std::filesystem::path path_;
};
