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

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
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

// Whether the start of the show is to end: a stop signal, or an input that ends the show
// (a key, a left or right click, the window closed) since the window showed. Start-up
// reads no events of its own, so the window's events are taken here, on the thread that
// owns the window and at most every few milliseconds; other threads (the writer of the
// show's files) see only what was found.
class StartStop {
public:
    StartStop(platform::ShowWindow& window, InputArming& arming)
        : window_(window), arming_(arming), owner_(std::this_thread::get_id())
    {
    }
    bool operator()()
    {
        if (stopSignalReceived() || inputEnded_.load())
            return true;
        if (std::this_thread::get_id() != owner_ || !window_.exists())
            return false;
        const std::uint32_t now = platform::tickCount();
        if (static_cast<std::uint32_t>(now - lastLook_) < kLookPeriodMs)
            return false;
        lastLook_ = now;
        platform::InputEvent event;
        while (window_.takeEvent(event))
            if (event.kind == platform::InputKind::Close || arming_.onEvent(event)) {
                inputEnded_.store(true);
                return true;
            }
        return false;
    }
    bool inputEnded() const { return inputEnded_.load(); }

private:
    static constexpr std::uint32_t kLookPeriodMs = 10;
    platform::ShowWindow& window_;
    InputArming& arming_;
    const std::thread::id owner_;
    std::uint32_t lastLook_ = 0;
    std::atomic<bool> inputEnded_ = false;
};

// Fonts and sounds of every sprite, then the sprite joins the draw list.
void prepareSprites(std::vector<Sprite>& sprites, Renderer& renderer, SoundPlayer& sounds,
                    const MediaFolder& folder, StartStop& stop)
{
    for (Sprite& sprite : sprites) {
        // A font or sound for each of thousands of sprites takes seconds.
        if (stop())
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
                    if (stop())
                        return;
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
        music = sounds.addMusic(folder.fileFor(fileNameOf(parts[0])));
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
    // Each step of setting up the display and sound takes a good part of a second on a
    // software rasteriser: a stop signal is looked for after each.
    platform::ShowWindow window;
    window.create(" ");
    if (stopSignalReceived())
        return 0;
    Renderer renderer;
    if (!renderer.initDevice(window))
        return 1;
    if (stopSignalReceived())
        return 0;
    renderer.setMediaFolder(folder.path());
    InputArming arming;
    StartStop startStop(window, arming);
    const std::function<bool()> stopStart = [&startStop] { return startStop(); };
    renderer.setStopCheck(stopStart);
    SoundPlayer sounds;
    sounds.initAudio();
    if (stopSignalReceived())
        return 0;
    window.show();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    Player player;
    player.setCamera(&renderer.camera());
    bool quit = false;
    if (!folder.ok() || !player.load(screensaverFile, folder.path(), stopStart)) {
        // A show that cannot be read ends at once, in order.
        window.destroy();
        quit = true;
    }

    // A stop during start-up (a message box may have been waiting) skips what is left of
    // it; the files are removed as at any end.
    const std::vector<std::string> imageNames = player.imageFiles();
    for (const std::string& name : imageNames) {
        if (startStop())
            break;
        renderer.loadTexture(name);
    }
    // Complete before the first pointer into it is taken, and never resized.
    std::vector<Sprite> sprites = player.buildSprites();
    prepareSprites(sprites, renderer, sounds, folder, startStop);
    window.showCursor(false);
    renderer.setClearColor(player.backgroundColor);
    if (!startStop())
        startMusic(player.musicSpec(), sounds, folder);
    // From the first frame on the loop reads the events itself, one a frame.
    renderer.setStopCheck(stopSignalReceived);
    quit = quit || startStop.inputEnded();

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
