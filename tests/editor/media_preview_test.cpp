// The music preview through the real media back end: a short WAV and a short MP3 decode, and
// "Preview" plays each to its end, after which the caption is "Preview" again.

#include "qt_test_support.h"
#include "support/private_sound_server.h"
#include "support/sound_files.h"
#include "support/temp_folder.h"

#include "editor/forms/media_preview.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <fstream>
#include <utility>

namespace {

using editor_test::EditorSession;

constexpr int kWavMilliseconds = 300;
constexpr int kMp3Frames = 12;  // about 0.31 s

// The audio frames the back end decodes from a file; -1 when it reports an error.
long long decodedFrames(const std::filesystem::path& file) {
    QAudioDecoder decoder;
    long long frames = 0;
    bool done = false, failed = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] { frames += decoder.read().frameCount(); });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { done = true; });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&] { failed = done = true; });
    decoder.setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    decoder.start();
    if (!QTest::qWaitFor([&] { return done; }, editor_test::waitLimit(10000))) return -1;
    return failed || !done ? -1 : frames;
}

struct MediaFiles {
    MediaFiles() {
        testing_support::writeWav(wav, kWavMilliseconds);
        testing_support::writeMp3(mp3, kMp3Frames);
    }
    editor_test::ScratchFolder folder;
    std::filesystem::path wav = folder / "tone one.wav";
    std::filesystem::path mp3 = folder / "quiet.mp3";
};

TEST(MusicPreviewBackEnd, ShortWavAndMp3Decode) {
    editor_test::qtApp();
    MediaFiles files;
    EXPECT_EQ(decodedFrames(files.wav), testing_support::kWavRate * kWavMilliseconds / 1000);
    EXPECT_EQ(decodedFrames(files.mp3), kMp3Frames * testing_support::kMp3FrameSamples);
}

TEST(MusicPreviewBackEnd, PreviewPlaysWavAndMp3ToTheEndAndTheCaptionComesBack) {
    // A machine without sound hardware gets a sound server of the test's own.
    testing_support::PrivateSoundServer sound;
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") && sound.start())
        qputenv("PULSE_SERVER", QByteArray::fromStdString(sound.address()));
    EditorSession s({}, &forms::qtMediaPreviews());
    editor::Form1* f = s.editor();
    MediaFiles files;
    const bool haveOutput = !QMediaDevices::audioOutputs().isEmpty();
    std::printf("%s\n", haveOutput ? "Playing through the sound output." : "No sound output: checking that nothing plays.");

    for (const auto& [file, milliseconds] : {std::pair{files.wav, kWavMilliseconds}, std::pair{files.mp3, 313}}) {
        f->dscr_Description->setText(file.string());
        QElapsedTimer clock;
        clock.start();
        f->Command14->click();
        if (!haveOutput) {
            // Nothing can play: the caption comes back at once and the user is told why, once;
            // the files still decode.
            const std::size_t told = s.answers.messages.size();
            EXPECT_TRUE(QTest::qWaitFor([&] { return f->Command14->text() == "Preview"; },
                                        editor_test::waitLimit(2000))) << file;
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.answers.messages.size() > told; },
                                        editor_test::waitLimit(2000))) << file;
            QTest::qWait(100);
            ASSERT_EQ(s.answers.messages.size(), told + 1) << file;
            EXPECT_EQ(s.answers.messages.back().toStdString(),
                      "No sound output is available to play \"" + file.string() + "\".");
            continue;
        }
        EXPECT_EQ(f->Command14->text(), "Stop");
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Command14->text() == "Preview"; },
                                    editor_test::waitLimit(10000))) << file;
        // It ended because it was played through, not because it failed.
        EXPECT_GE(clock.elapsed(), milliseconds * 8 / 10) << file;
        EXPECT_TRUE(s.answers.messages.empty()) << file;
    }

    if (haveOutput) {
        // Stop before the end, and files that cannot be played.
        f->dscr_Description->setText(files.wav.string());
        f->Command14->click();
        f->Command14->click();
        EXPECT_EQ(f->Command14->text(), "Preview");
        EXPECT_FALSE(f->soundPlayer->isPlaying());
        std::ofstream(files.folder / "noise.mp3") << "not a sound at all";
        for (const char* name : {"missing.mp3", "noise.mp3"}) {
            const std::size_t told = s.answers.messages.size();
            f->dscr_Description->setText((files.folder / name).string());
            f->Command14->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return f->Command14->text() == "Preview"; },
                                        editor_test::waitLimit(5000))) << name;
            // Said once, however many ways the back end reports the failure.
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.answers.messages.size() > told; },
                                        editor_test::waitLimit(5000))) << name;
            QTest::qWait(200);
            ASSERT_EQ(s.answers.messages.size(), told + 1) << name;
            EXPECT_EQ(s.answers.messages.back().toStdString(),
                      "The file \"" + (files.folder / name).string() + "\" cannot be played.");
        }
    }
}

// With no sound server to reach the back end has no sound output: a preview of a file that is
// there says that no output is available, and one of a missing file still says that the file
// cannot be played.
TEST(MusicPreviewBackEnd, WithoutASoundOutputThePreviewSaysSoAndAMissingFileIsStillTheFiles) {
    editor_test::ScratchFolder nowhere;
    qputenv("PULSE_SERVER", QByteArray::fromStdString("unix:" + (nowhere / "no server here").string()));
    EditorSession s({}, &forms::qtMediaPreviews());
    editor::Form1* f = s.editor();
    ASSERT_TRUE(QMediaDevices::audioOutputs().isEmpty());
    MediaFiles files;
    struct Row {
        std::filesystem::path file;
        std::string message;
    };
    const Row rows[] = {
        {files.wav, "No sound output is available to play \"" + files.wav.string() + "\"."},
        {files.mp3, "No sound output is available to play \"" + files.mp3.string() + "\"."},
        {files.folder / "missing.mp3", "The file \"" + (files.folder / "missing.mp3").string() + "\" cannot be played."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file.string());
        const std::size_t told = s.answers.messages.size();
        f->dscr_Description->setText(row.file.string());
        f->Command14->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Command14->text() == "Preview"; }, editor_test::waitLimit(2000)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.answers.messages.size() > told; }, editor_test::waitLimit(2000)));
        ASSERT_EQ(s.answers.messages.size(), told + 1);
        EXPECT_EQ(s.answers.messages.back().toStdString(), row.message);
    }
}

}  // namespace

// The previews play through a module beside the program; where it cannot be loaded, every
// file is one that cannot be played, and the user is told so once.
TEST(MediaPreviewModule, WithoutTheModuleAPreviewEndsAtOnceAndSaysTheFileCannotBePlayed) {
    editor_test::qtApp();
    testing_support::TempFolder empty;
    forms::setMediaModuleFolder(QString::fromStdString(empty.path().string()));
    const std::unique_ptr<forms::MediaPreview> preview = forms::qtMediaPreviews().create();
    int finished = 0;
    QStringList said;
    preview->onFinished = [&] { ++finished; };
    preview->onFailed = [&](const QString& message) { said << message; };
    preview->play("/music/song.mp3");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(preview->isPlaying());
    QCoreApplication::processEvents();
    EXPECT_EQ(said, QStringList{"The file \"/music/song.mp3\" cannot be played."});
    forms::setMediaModuleFolder(BREL_PROGRAM_DIR);
}
