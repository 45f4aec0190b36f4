#pragma once
// An editor session with a script loaded, for the tests of the property panels: what the
// panels did is checked on the script text that Save writes.

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor_test {

struct PanelSession : EditorSession {
    explicit PanelSession(const std::string& scriptText) {
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(script("show.scc", scriptText).string()), 0);
    }

    // The script text that Save writes now.
    std::string saved() {
        f->scrFilename = "saved.scc";
        f->scrFullFilename = (folder / "saved.scc").string();
        EXPECT_TRUE(f->theSave_Click());
        return readBytes(folder / "saved.scc");
    }

    editor::Form1* f = nullptr;
};

// The script text of a sprite as Save writes it: the sprite's fields, then its paths.
inline std::string spriteText(const std::string& name, const std::string& image, const std::string& speed,
                              int paths, int width, int height, const std::string& description) {
    return "<Sprite>&" + name + "&" + image + "&" + speed + "&" + std::to_string(paths) + "&" +
           std::to_string(width) + "&" + std::to_string(height) + "&" + description + "&";
}

inline std::string pathText(const std::string& name, int points) {
    return "<Path>&" + std::to_string(points) + "&0&" + name + "&";
}

inline std::string pointText(const std::string& effects, int x, int y) {
    return "<Point>&" + effects + "&0&0&False&" + std::to_string(x) + "&" + std::to_string(y) + "&&";
}

}  // namespace editor_test
