#pragma once
// Scratch folders and files of the editor tests.

#include <filesystem>
#include <string>

namespace editor_test {

// A fresh folder, removed again at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A scratch program folder holding the editor's shipped files.
class ProgramFolder : public ScratchFolder {
public:
    ProgramFolder();
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace editor_test
