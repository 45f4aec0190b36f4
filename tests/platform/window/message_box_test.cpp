/*
 * Checks that showMessageBox hands the caption and text to a hook set with setMessageBoxHook and
 * also writes the text, ended by a newline, to standard error. It also checks that with
 * BREL_MESSAGE_BOX set to stderr the box only writes and returns.
 */
#include "platform/window/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MessageBox, AHookReceivesTheMessageAndTheTextAlsoGoesToStandardError)
{
    std::vector<std::pair<std::string, std::string>> seen;
    platform::setMessageBoxHook([&](const std::string& caption, const std::string& text) {
        seen.emplace_back(caption, text);
    });
    ::testing::internal::CaptureStderr();
    platform::showMessageBox(nullptr, "", "Texture a.png not found!");
    platform::showMessageBox(nullptr, "Caption", "line one\n line two");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Cleared before the assertions: a failed ASSERT returns at once and would otherwise leave a
    // hook that refers to the local vector after it is gone.
    platform::setMessageBoxHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"", "Texture a.png not found!"}));
    EXPECT_EQ(seen[1].first, "Caption");
    // Only the texts reach standard error, never the captions, each followed by one newline, with
    // the embedded newline kept.
    EXPECT_EQ(err, "Texture a.png not found!\nline one\n line two\n");
}

TEST(MessageBox, WithBoxesSwitchedToStandardErrorNothingWaits)
{
    setenv("BREL_MESSAGE_BOX", "stderr", 1);
    ::testing::internal::CaptureStderr();
    platform::showMessageBox(nullptr, "", "no one answers this");   // must return at once
    const std::string err = ::testing::internal::GetCapturedStderr();
    unsetenv("BREL_MESSAGE_BOX");
    EXPECT_EQ(err, "no one answers this\n");
}

} // namespace
