// The player core is copied into every screensaver file a user makes: it carries no debug
// information there.

#include "show_package.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kVantel = fs::path(BREL_PROGRAM_DIR) / "Vantel";

TEST(CoreSize, AScreensaverIsNoLargerThanTheCoreWithoutDebugInformationPlusItsShow)
{
    testing_support::TempFolder folder;
    const fs::path stripped = folder / "stripped";
    const std::string command = std::string(BREL_OBJCOPY) + " --strip-debug '" + kVantel.string() + "' '" +
                                stripped.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    testshow::ShowSpec show;
    testshow::writeSolidPng(folder / "sun.png", 64, 64, 0xFFC000FF);
    show.sprites.push_back(testshow::imageSprite("sun", "C:\\art\\sun.png", 100, 100, 64, 64));
    show.media.push_back({folder / "sun.png", "sun.png"});
    const fs::path screensaver = folder / "show.scr";
    testshow::buildScreensaver(kVantel, screensaver, show);

    // The show: its picture, its script and the markers, well within the margin.
    const std::uintmax_t margin = 4096;
    EXPECT_LE(fs::file_size(screensaver), fs::file_size(stripped) + fs::file_size(folder / "sun.png") + margin)
        << "the core alone is " << fs::file_size(kVantel) << " bytes, " << fs::file_size(stripped)
        << " without debug information";
}

} // namespace
