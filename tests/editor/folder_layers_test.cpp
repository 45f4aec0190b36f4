// The editor's folders are layered: forms, shell, canvas, editing, panels, each using only the
// folders below it. The editor window's header is the one file that gathers members of every
// layer (its procedures live in the folders of the parts that own them).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kLayer = {
    {"forms", 0}, {"shell", 1}, {"canvas", 2}, {"editing", 3}, {"panels", 4},
};

// Files allowed to reach above their folder: the editor window's declaration.
const std::vector<std::string> kGatheringFiles = {"shell/form1.h"};

TEST(FolderLayers, EveryEditorFolderIncludesOnlyItselfAndTheFoldersBelowIt) {
    const fs::path editorFolder = fs::path(BREL_EDITOR_RESOURCES).parent_path();
    const std::regex include(R"re(^\s*#\s*include\s*"editor/([a-z_]+)/([^"]+)")re");
    std::vector<std::string> upward;
    int filesRead = 0;
    for (const auto& [folder, layer] : kLayer) {
        for (const fs::directory_entry& entry : fs::directory_iterator(editorFolder / folder)) {
            const std::string name = folder + "/" + entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            ++filesRead;
            if (std::find(kGatheringFiles.begin(), kGatheringFiles.end(), name) != kGatheringFiles.end()) continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include)) continue;
                const auto used = kLayer.find(m[1].str());
                if (used != kLayer.end() && used->second > layer)
                    upward.push_back(name + " uses " + m[1].str() + "/" + m[2].str());
            }
        }
    }
    EXPECT_GT(filesRead, 50);
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

}  // namespace
