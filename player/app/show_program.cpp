#include "player/app/show_program.h"

#include "platform/window/show_window.h"
#include "player/app/input_arming.h"
#include "player/app/media_folder.h"
#include "player/app/player.h"
#include "player/app/show_folder_guard.h"
#include "player/app/stop_signals.h"
#include "player/render/renderer.h"
#include "player/runtime/text_style.h"
#include "player/sound/sound_player.h"
#include "script/effects.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <exception>
#include <system_error>
#include <vector>

namespace {
void removeIfPlainFile(const std::filesystem::path& file)
{
    if (file.empty())
        return;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ignored)))
        std::filesystem::remove(file, ignored);
}

// Fonts and sounds of every sprite, then the sprite joins the draw list.
void prepareSprites(std::vector<Sprite>& sprites, Renderer& renderer, SoundPlayer& sounds,
                    const MediaFolder& folder)
{
    for (Sprite& sprite : sprites) {
        // A font or sound for each of thousands of sprites takes seconds.
        if (stopSignalReceived())
            return;
        if (sprite.isText) {
            const TextStyle style = readTextStyle(sprite.textStyle);
            sprite.setTextColor(style.color.red, style.color.green, style.color.blue);
            FontSpec spec;
            spec.faceName = sprite.fontFace;
            spec.size = style.size;
            spec.bold = style.bold;
            spec.italic = style.italic;
            spec.underline = style.underline;
            spec.strikeout = style.strikeout;
            sprite.setFontIndex(renderer.addFont(spec));
        }
        if (sprite.scriptSprite != nullptr) {
            // Every point gets a sound of its own (a stream of its own; the file's samples
            // are decoded once and shared).
            for (ScriptPath& path : sprite.scriptSprite->paths)
                for (ScriptPoint& point : path.points) {
                    const std::vector<std::string> parts = splitFirst(point.sound, '|');
                    if (parts[0].empty())
                        continue;
                    point.soundId = sounds.addSound(folder.fileFor(fileNameOf(parts[0])));
                    const int count = toInt(parts[1]);
                    if (count >= 0)
                        sounds.setRepeatCount(point.soundId, count);
                }
        }
        renderer.addSprite(&sprite, sprite.position.x, sprite.position.y, sprite.position.z,
                           sprite.imageName);
    }
}

void startMusic(const std::string& spec, SoundPlayer& sounds, const MediaFolder& folder)
{
    const std::vector<std::string> parts = splitFirst(spec, '|');
    const bool named = !parts[0].empty() && spec != "none";
    int music = -1;
    if (named)
        music = sounds.addSound(folder.fileFor(fileNameOf(parts[0])));
    if (toInt(parts[1]) == 0)
        sounds.setRepeatCount(music, 0);
    if (named && music >= 0)
        sounds.play(music);
}

void spinUntilFrameEnds(std::uint32_t frameStart)
{
    // Unsigned difference: a tick counter wrapping during the frame does not stall it.
    while (static_cast<std::uint32_t>(platform::tickCount() - frameStart) < kFramePeriodMs) {
    }
}

// The show from its window to its last frame; the folder is the caller's to remove.
int playShow(const std::filesystem::path& screensaverFile, const MediaFolder& folder)
{
    platform::ShowWindow window;
    window.create(" ");
    Renderer renderer;
    if (!renderer.initDevice(window))
        return 1;
    renderer.setMediaFolder(folder.path());
    renderer.setStopCheck(stopSignalReceived);
    SoundPlayer sounds;
    sounds.initAudio();
    window.show();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    Player player;
    player.setCamera(&renderer.camera());
    bool quit = false;
    if (!folder.ok() || !player.load(screensaverFile, folder.path(), stopSignalReceived)) {
        // A show that cannot be read ends at once, in order.
        window.destroy();
        quit = true;
    }

    // A stop signal during start-up (a message box may have been waiting) skips what is
    // left of it; the files are removed as at any end.
    const std::vector<std::string> imageNames = player.imageFiles();
    for (const std::string& name : imageNames) {
        if (stopSignalReceived())
            break;
        renderer.loadTexture(name);
    }
    // Complete before the first pointer into it is taken, and never resized.
    std::vector<Sprite> sprites = player.buildSprites();
    prepareSprites(sprites, renderer, sounds, folder);
    window.showCursor(false);
    renderer.setClearColor(player.backgroundColor);
    if (!stopSignalReceived())
        startMusic(player.musicSpec(), sounds, folder);

    InputArming arming;
    for (;;) {
        const std::uint32_t frameStart = platform::tickCount();
        if (quit || renderer.quitRequested() || stopSignalReceived())
            break;
        platform::InputEvent event;
        if (window.takeEvent(event)) {
            if (event.kind == platform::InputKind::Close || arming.onEvent(event))
                quit = true;   // taken at the next frame's read, as a posted quit would be
        }
        for (Sprite& sprite : sprites) {
            const int sound = sprite.takePendingSound();
            if (sound >= 0)
                sounds.play(sound);
        }
        sounds.poll();
        if (window.exists())
            renderer.renderFrame();
        arming.frameDrawn();
        spinUntilFrameEnds(frameStart);
    }

    removeIfPlainFile(folder.fileFor(std::string(kExtractedScriptName)));
    sounds.deleteFiles();
    for (const std::string& name : imageNames)
        removeIfPlainFile(folder.fileFor(name));
    window.showCursor(true);
    return 0;
}
} // namespace

int runShow(const std::filesystem::path& screensaverFile)
{
    installStopSignalHandlers();
    MediaFolder folder;
    int status = 1;
    try {
        folder = MediaFolder::create();
        if (folder.ok()) {
            guardShowFolder(folder.path());
            // Left by players killed outright together with their guards; ours is locked.
            removeStaleShowFolders(folder.path().parent_path());
        }
        status = playShow(screensaverFile, folder);
    } catch (const std::exception& error) {
        // Out of memory or the like: the show ends, in order, with its files removed.
        std::fprintf(stderr, "Vantel: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Vantel: unexpected error\n");
    }
    // Files no sprite or sound named go with the folder.
    folder.remove();
    releaseShowFolderGuard();
    return status;
}
