/*
 * Drives a run of the game from environment variables and a feed file: it injects keys, mouse
 * events and Lua chunks at chosen frames, can fix the time of day and the frame step, and saves
 * screenshots. The constructor parses the variables into lists and start frames. OnFrameUpdate
 * raises the frame counter and sends what belongs to that frame, drawsThisFrame tells whether the
 * frame must reach the screen, and OnFrameDrawn saves the screenshots due and publishes the frame
 * number. They share the one counter. The helpers before the class's methods measure memory and
 * parse the lists.
 */
#include "Demo/TestHooks.h"

#include "Auvo/LoopbackRecorder.h"
#include "Auvo/Manager.h"
#include "Characters/MemoryUsage.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Resources/ScreenTextures.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Demo/Screenshot.h"
#include "GUI/TimeFactor.h"
#include "Lua/LuaHost.h"
#include "Platform/Events.h"
#include "Platform/LocalTime.h"
#include "Platform/SystemInfo.h"
#include "Render/CombinedTexture.h"
#include "Render/LiveTextures.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/LinkOpener.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

namespace Demo {

namespace {

// --- Where the memory is (the click feed's "memory" line) -----------------------------------------
// The resident size, the heap, and what the engine holds by kind: device textures (on a software GL
// driver their pixels are in this process), picture copies and hit masks kept beside them, fonts,
// films, sounds and Lua. For measurements of whole runs (bench/memory_road.sh).

struct MemoryFigures
{
    std::size_t residentBytes = 0;
    std::size_t heapInUseBytes = 0;    // what malloc has handed out and not got back
    std::size_t heapFreeHeldBytes = 0; // freed, but still held by malloc
    // Live Texture objects, with or without a device texture; several may share one.
    std::size_t textureObjects = 0;
    // Distinct device textures, so a shared one counts once.
    std::size_t texturesOnDevice = 0;
    std::size_t deviceTextureBytes = 0;   // every device texture, atlas pages included
    // Not measured but derived in measureMemory: what the device counts beyond the textures
    // reached through Texture objects.
    std::size_t atlasBytes = 0;
    std::size_t fontDeviceBytes = 0;
    std::size_t filmDeviceBytes = 0;      // textures refilled each frame (films, animations)
    std::size_t pixelCopyBytes = 0;       // decoded pictures kept in memory beside the device
    std::size_t hitMaskBytes = 0;
    std::size_t soundBytes = 0;
    std::size_t luaBytes = 0;
};

bool isFontPicture(const Render::Texture& texture)
{
    // A search that may only start at 0 tests the beginning of the path.
    return texture.path.rfind("fonts/", 0) == 0 || texture.path.rfind("fonts\\", 0) == 0;
}

// Adds one texture's share to the figures. Copies in memory belong to each object and count every
// time; device bytes count only when their device texture first enters "counted", so one set must
// serve the whole walk.
void addTexture(const Render::Texture& texture, std::set<const Render::DeviceTexture*>& counted, MemoryFigures& out)
{
    ++out.textureObjects;
    // Capacity rather than size: reserved memory is held even when it is not used.
    out.pixelCopyBytes += texture.image.pixels.capacity();
    out.hitMaskBytes += texture.image.hitMask.bits.capacity();
    if (const auto* combined = dynamic_cast<const Render::CombinedTexture*>(&texture))
    {
        out.pixelCopyBytes += combined->alphaImage.pixels.capacity();
        out.hitMaskBytes += combined->alphaImage.hitMask.bits.capacity();
    }
    // A sheet's frames draw from their atlas's device texture: count each device texture once.
    const Render::DeviceTexture* onDevice = texture.deviceTexture;
    if (!onDevice || !counted.insert(onDevice).second)
        return;
    ++out.texturesOnDevice;
    // Negative sizes count as zero; converted without the limit, -1 would become a huge unsigned
    // number.
    const std::size_t bytes = std::size_t(std::max(onDevice->byteSize, 0)) + std::size_t(std::max(texture.deviceBytes, 0));
    out.deviceTextureBytes += bytes;
    // Fonts are tested first, so a font picture that is also dynamic counts under fonts alone.
    if (isFontPicture(texture))
        out.fontDeviceBytes += bytes;
    else if (texture.dynamic)
        out.filmDeviceBytes += bytes;
}

std::string kib(std::size_t bytes)
{
    // Rounds down: 2047 bytes give "1 KiB".
    return std::to_string(bytes / 1024) + " KiB";
}

// Collects all the figures at one moment. The walk over the live textures must finish before the
// device's own total is compared with the sum it produced.
MemoryFigures measureMemory()
{
    MemoryFigures out;
    out.residentBytes = static_cast<std::size_t>(WorkingSetBytes());
    const struct mallinfo2 heap = mallinfo2();
    // Blocks that malloc maps separately are not part of uordblks, so hblkhd is added to bring in
    // the large allocations.
    out.heapInUseBytes = heap.uordblks + heap.hblkhd;
    out.heapFreeHeldBytes = heap.fordblks;
    std::set<const Render::DeviceTexture*> counted;
    Render::forEachLiveTexture([&](const Render::Texture& texture) { addTexture(texture, counted, out); });
    const auto allDevice = std::size_t(std::max<std::int64_t>(Core::ResourceManagerImpl::instance().getTextureMemoryBytes(), 0));
    // The device's own count holds the atlas pages and textures no Texture object owns (render
    // targets); what is left over after the pictures' own textures.
    out.atlasBytes = allDevice > out.deviceTextureBytes ? allDevice - out.deviceTextureBytes : 0;
    // The atlas share had to be taken first, because this line replaces the sum over the pictures
    // with the device's total. With 100 MiB on the device and 70 MiB found through pictures, 30
    // MiB go to the atlas figure and the total becomes 100. If the sum is the larger one, it stays
    // and the atlas figure is 0.
    out.deviceTextureBytes = std::max(allDevice, out.deviceTextureBytes);
    out.soundBytes = std::size_t(std::max(Auvo::Manager::Instance().GetMemoryUsageKB(), 0)) * 1024;
    // Lua reports whole KiB and the remaining bytes separately: 500 and 24 give 512024 bytes.
    if (Lua::mainState)
        out.luaBytes = std::size_t(lua_gc(Lua::mainState, LUA_GCCOUNT, 0)) * 1024 +
                       std::size_t(lua_gc(Lua::mainState, LUA_GCCOUNTB, 0));
    return out;
}

// The sizes in brackets are parts of the device texture total and must not be added to it.
std::string memoryReportLine(const MemoryFigures& f)
{
    return "Memory: resident " + kib(f.residentBytes) + "; heap in use " + kib(f.heapInUseBytes) + ", freed but held " +
           kib(f.heapFreeHeldBytes) + "; device textures " + kib(f.deviceTextureBytes) + " (" +
           std::to_string(f.texturesOnDevice) + " of " + std::to_string(f.textureObjects) + " texture objects; atlas and targets " +
           kib(f.atlasBytes) + ", fonts " + kib(f.fontDeviceBytes) + ", films and refilled " + kib(f.filmDeviceBytes) +
           "); picture copies " + kib(f.pixelCopyBytes) + "; hit masks " + kib(f.hitMaskBytes) + "; sounds " +
           kib(f.soundBytes) + "; Lua " + kib(f.luaBytes);
}

// One line per texture on the device, largest first: its size, its picture and who keeps it (the
// "textures" line of the click feed; what stays after a screen is left, for bench/memory_road.sh).
void logTexturesOnDevice()
{
    struct Kept
    {
        std::size_t bytes;
        std::string line;
    };
    std::vector<Kept> kept;
    std::set<const Render::DeviceTexture*> counted;
    Render::forEachLiveTexture([&](const Render::Texture& texture) {
        const Render::DeviceTexture* onDevice = texture.deviceTexture;
        // A shared device texture is listed once, under the first picture the walk meets.
        if (!onDevice || !counted.insert(onDevice).second)
            return;
        const std::size_t bytes = std::size_t(std::max(onDevice->byteSize, 0)) + std::size_t(std::max(texture.deviceBytes, 0));
        const bool onScreen = Core::ScreenTextures::instance().contains(&texture);
        // A line reads like "64 KiB textures/a.png (group Common) drawn". A texture found in
        // ScreenTextures shows "(while drawn)" in place of its group, and one without a path is
        // named by "#" and its id.
        kept.push_back({bytes, kib(bytes) + " " + (texture.path.empty() ? "#" + texture.id : texture.path) +
                                   (onScreen ? " (while drawn)" : texture.group.empty() ? "" : " (group " + texture.group + ")") +
                                   (texture.boundOnce ? " drawn" : "")});
    });
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.bytes > b.bytes; });
    for (const Kept& texture : kept)
        Core::Log::instance().write("Texture on device: " + texture.line);
}

// "N:rest": the frame N and the rest; false when the prefix is not a number followed by ':'.
bool readFramePrefix(const std::string& list, int& frame, std::string& rest)
{
    // Only the first colon splits, so the rest, a path or a Lua chunk for example, may hold more
    // of them.
    const std::size_t colon = list.find(':');
    char extra = 0;
    // The %c catches whatever follows the number: "12" converts one item and passes, "12a"
    // converts two and is refused. In the second case frame has already been overwritten, so
    // callers must go by the result.
    if (colon == std::string::npos || std::sscanf(list.substr(0, colon).c_str(), "%d%c", &frame, &extra) != 1)
        return false;
    rest = list.substr(colon + 1);
    return true;
}

// "x,y;x,y...": the points; false (none kept) when one item is not a pair of numbers.
bool readPoints(const std::string& list, std::vector<IPoint>& points)
{
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ';'))
    {
        int x = 0, y = 0;
        char extra = 0;
        // Exactly two conversions are wanted: "300,100" passes, while "300" gives one and
        // "300,100x" gives three.
        if (std::sscanf(item.c_str(), "%d,%d%c", &x, &y, &extra) != 2)
        {
            points.clear();
            return false;
        }
        points.emplace_back(x, y);
    }
    // An empty list also succeeds, with no points added, so callers that need exactly one check
    // the count themselves.
    return true;
}

// "N:rest[;N:rest...]": each item's frame and rest to take; an item it refuses is logged.
void readTimedItems(const std::string& list, const std::string& variable, const std::string& form,
                    const std::function<bool(int, const std::string&)>& take)
{
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ';'))
    {
        int at = 0;
        std::string rest;
        // The order of the test matters: take is called only with a frame number that was read. A
        // refused item does not stop the ones after it.
        if (!readFramePrefix(item, at, rest) || !take(at, rest))
            logError(variable, "expected " + form + ", got: " + item);
    }
}

// The time of day of QD_TEST_LOCAL_TIME; the date stays the system's.
Platform::LocalTime fixedTimeOfDay;

// Asks the system's clock at each call, so the date moves on as usual while hour, minute and
// second stay where fixLocalTime put them.
Platform::LocalTime fixedLocalTime()
{
    Platform::LocalTime now = Platform::systemLocalTime();
    now.hour = fixedTimeOfDay.hour;
    now.minute = fixedTimeOfDay.minute;
    now.second = fixedTimeOfDay.second;
    return now;
}

// Logs each checked address instead of opening it, so that automated runs start no program.
class LoggingLinkOpener : public LinkOpener
{
protected:
    bool launch(const std::string& address) override
    {
        logMessage("Link opened (test): " + address);
        return true;
    }
};

} // namespace

// Reads the environment once. A variable that is not set leaves its feature alone, and text that
// cannot be parsed is logged without stopping the game.
TestHooks::TestHooks()
{
    if (std::getenv("QD_TEST_LINKS")) {
        // Static, because its address is handed over and it has to outlive this constructor.
        static LoggingLinkOpener loggingOpener;
        setLinkOpener(&loggingOpener);
    }
    if (const char* text = std::getenv("QD_TEST_LOCAL_TIME"))
        fixLocalTime(text);
    if (const char* text = std::getenv("QD_TEST_TIME_FACTOR"))
        setTimeFactor(text);
    if (const char* text = std::getenv("QD_TEST_FIXED_STEP"))
        readFixedStep(text);
    if (const char* text = std::getenv("QD_TEST_DRAW_EVERY"))
        readDrawEvery(text);
    if (const char* list = std::getenv("QD_TEST_CLICK"))
        if (!readPoints(list, clicks))
            logError("QD_TEST_CLICK", std::string("expected x,y[;x,y...], got: ") + list);
    if (const char* list = std::getenv("QD_TEST_LUA"))
    {
        std::stringstream items(list);
        std::string item;
        // Chunks are divided by '|' because Lua itself uses ';' between statements:
        // "60:a=1;b=2|90:c=3" gives two chunks. A chunk can therefore not contain '|'.
        while (std::getline(items, item, '|'))
        {
            const std::size_t colon = item.find(':');
            int at = 0;
            char extra = 0;
            if (colon == std::string::npos || std::sscanf(item.substr(0, colon).c_str(), "%d%c", &at, &extra) != 1)
            {
                logError("QD_TEST_LUA", "expected N:chunk[|N:chunk...], got: " + item);
                continue;
            }
            chunks.emplace_back(at, item.substr(colon + 1));
        }
    }
    if (const char* list = std::getenv("QD_TEST_KEYS"))
        readKeys(list);
    if (const char* list = std::getenv("QD_TEST_MOVES"))
        readMoves(list);
    if (const char* list = std::getenv("QD_TEST_BUTTONS"))
        readButtons(list);
    if (const char* list = std::getenv("QD_TEST_DRAG"))
        readDrag(list);
    if (const char* list = std::getenv("QD_TEST_CLICKS_AT"))
        readTimedClicks(list);
    if (const char* list = std::getenv("QD_SCREENSHOTS_AT"))
        readTimedScreenshots(list);
    if (const char* path = std::getenv("QD_TEST_CLICK_FEED"))
    {
        clickFeedPath = path;
        // Opening for writing empties a frame file left by an earlier run. If it cannot be opened,
        // writeFrameNumber does nothing.
        frameFile = std::fopen((clickFeedPath + ".frame").c_str(), "w");
    }
    if (const char* path = std::getenv("QD_SCREENSHOT"))
        screenshotPath = path;
    if (const char* path = std::getenv("QD_SCREENSHOT2"))
        secondScreenshotPath = path;
    if (const char* path = std::getenv("QD_TEST_SOUND_WAVE"))
        startSoundRecording(path);
}

// Made with the application, before anything opens the audio device or starts the sound thread:
// the recorder decides which device the manager opens. A file it cannot write leaves the sound card
// (the recorder logs why).
void TestHooks::startSoundRecording(const std::string& path)
{
    soundRecorder = std::make_unique<Auvo::LoopbackRecorder>(Auvo::Manager::Instance(), path);
    if (!soundRecorder->IsRecording())
        soundRecorder.reset();
}

void TestHooks::advanceSound(float frameSeconds)
{
    if (soundRecorder)
        soundRecorder->Advance(frameSeconds);
}

TestHooks::~TestHooks()
{
    if (frameFile)
        std::fclose(frameFile);
}

void TestHooks::setTimeFactor(const std::string& text)
{
    float factor = 0.0f;
    char extra = 0;
    // The range is a negated test so that NaN, which sscanf can read, is refused too: comparisons
    // with NaN are false.
    if (std::sscanf(text.c_str(), "%f%c", &factor, &extra) != 1 || !(factor >= 0.1f && factor <= 100.0f))
    {
        logError("QD_TEST_TIME_FACTOR", "expected a number from 0.1 to 100, got: " + text);
        return;
    }
    GUI::TimeFactor::setFactorForTests(factor);
    logMessage("Test time factor " + text);
}

// Only "1" changes the step; "0" is a valid request for no change and logs nothing.
void TestHooks::readFixedStep(const std::string& text)
{
    if (text == "0")
        return;
    if (text != "1")
    {
        logError("QD_TEST_FIXED_STEP", "expected 1 (or 0 for wall time), got: " + text);
        return;
    }
    fixedStep = 1.0f / 60.0f;
    logMessage("Test clock: every frame is 1/60 s of game time");
}

void TestHooks::readDrawEvery(const std::string& text)
{
    int every = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d%c", &every, &extra) != 1 || every < 1 || every > 600)
    {
        logError("QD_TEST_DRAW_EVERY", "expected a number of frames from 1 to 600, got: " + text);
        return;
    }
    // A value of 1 is accepted and means every frame, since drawsThisFrame answers true for it at
    // once.
    drawEvery = every;
    if (drawEvery > 1)
        logMessage("Test drawing: every " + text + "th frame and each screenshot's frame reach the screen");
}

void TestHooks::fixLocalTime(const std::string& text)
{
    int hour = 0, minute = 0, second = 0;
    char extra = 0;
    // Three conversions are wanted: "9:05:00" passes, "9:05" gives only two and is refused.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &hour, &minute, &second, &extra) != 3 || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59)
    {
        logError("QD_TEST_LOCAL_TIME", "expected H:M:S, got: " + text);
        return;
    }
    fixedTimeOfDay.hour = hour;
    fixedTimeOfDay.minute = minute;
    fixedTimeOfDay.second = second;
    // Installed after the fields are set, so that its first call already returns the fixed time; a
    // refused text never gets this far.
    Platform::setLocalTimeSource(&fixedLocalTime);
}

// Items go out one per frame from frame N: "100:a;b" presses a at frame 100 and b at 101. Empty
// items are dropped and take up no frame, unlike those of readButtons.
void TestHooks::readKeys(const std::string& list)
{
    std::string rest;
    if (!readFramePrefix(list, keysFrame, rest))
    {
        logError("QD_TEST_KEYS", "expected N:item[;item...], got: " + list);
        return;
    }
    std::stringstream items(rest);
    std::string item;
    while (std::getline(items, item, ';'))
        if (!item.empty())
            keys.push_back(item);
}

// Sends at most one item per frame. First it lets go of modifiers whose time is over, then it ends
// the keys if the log shows the stop text, then it presses the item that is due. The release comes
// first so that it still happens when the list has run out or was stopped.
void TestHooks::sendKeys()
{
    if (modifiersReleaseFrame > 0 && frame >= modifiersReleaseFrame)
    {
        Platform::setControlHeld(false);
        Platform::setShiftHeld(false);
        modifiersReleaseFrame = 0;
    }
    if (keysFrame > 0 && !keysStopText.empty() && logGainedKeysStop())
    {
        Core::Log::instance().write("Test keys end after: " + keysStopText);
        // A start frame of 0 switches the keys off; the other sequences read 0 the same way.
        keysFrame = 0;
        keysStopText.clear();
    }
    // Index 0 is the start frame itself: with start 100 and three items, frames 100 to 102 send
    // them and frame 103 falls outside.
    const int index = frame - keysFrame;
    if (keysFrame <= 0 || index < 0 || index >= static_cast<int>(keys.size()))
        return;
    std::string item = keys[static_cast<std::size_t>(index)];
    Core::Log::instance().write("Test key " + item);
    // The modifiers stay held until the key's message has gone round.
    bool control = false;
    bool shift = false;
    // Repeats until a pass removes no prefix, so the prefixes may come in either order:
    // "shift+ctrl+a" loses "shift+" in the first pass and "ctrl+" in the second.
    for (bool more = true; more;)
    {
        more = false;
        for (auto [prefix, held] : {std::pair<const char*, bool*>("ctrl+", &control), {"shift+", &shift}})
        {
            const std::size_t length = std::char_traits<char>::length(prefix);
            // The item must be longer than the prefix, so a bare "ctrl+" stays whole and there is
            // always a first character to look at below.
            if (item.size() > length && item.compare(0, length, prefix) == 0)
            {
                *held = true;
                item.erase(0, length);
                more = true;
            }
        }
    }
    if (control || shift)
    {
        Platform::setControlHeld(control);
        Platform::setShiftHeld(shift);
        // A key sent at frame 100 has its modifiers released at the start of sendKeys in frame
        // 103. Another combination before then replaces the held state and moves the release on.
        modifiersReleaseFrame = frame + 3;
    }
    // An item that begins with '=' is entered as text, not as a key: "=abc" types abc.
    if (item[0] == '=')
        Platform::pushTextEvent(item.c_str() + 1);
    else
    {
        Platform::pushKeyEvent(item.c_str(), true);
        Platform::pushKeyEvent(item.c_str(), false);
    }
}

// Starts the QD_TEST_KEYS list again from its first item, whatever start frame it was given. With
// a stop text, sendKeys watches the log and ends the keys when the text appears.
void TestHooks::startFedKeys(const std::string& stopText)
{
    // The feed is read after this frame's sendKeys has run, so the first item has to fall on the
    // next frame.
    keysFrame = frame + 1;
    keysStopText = stopText;
    keysLogTail.clear();
    keysLogRead = 0;
    if (stopText.empty())
        return;
    // Only lines written from now on end the keys.
    std::ifstream log(Core::Log::instance().getPath(), std::ios::binary | std::ios::ate);
    // The file was opened at its end, so the position is the log's present length.
    if (log)
        keysLogRead = log.tellg();
}

// Reads only what the log has gained since the last call and searches it together with the end of
// the earlier text. A log that cannot be opened counts as not found, and the keys go on.
bool TestHooks::logGainedKeysStop()
{
    std::ifstream log(Core::Log::instance().getPath(), std::ios::binary);
    if (!log || !log.seekg(keysLogRead))
        return false;
    std::string gained((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    keysLogRead += static_cast<std::streamoff>(gained.size());
    keysLogTail += gained;
    if (keysLogTail.find(keysStopText) != std::string::npos)
        return true;
    // The stop text may be split between two reads, so one character less than its length is kept:
    // for "ready", the last four. A shorter tail is kept whole.
    if (keysLogTail.size() >= keysStopText.size())
        keysLogTail.erase(0, keysLogTail.size() - keysStopText.size() + 1);
    return false;
}

void TestHooks::readMoves(const std::string& list)
{
    std::string rest;
    // After bad points readPoints has emptied the list, so sendMoves has nothing to send even
    // though the start frame was read.
    if (!readFramePrefix(list, movesFrame, rest) || !readPoints(rest, moves))
        logError("QD_TEST_MOVES", "expected N:x,y[;x,y...], got: " + list);
}

void TestHooks::sendMoves()
{
    const int index = frame - movesFrame;
    if (movesFrame <= 0 || index < 0 || index >= static_cast<int>(moves.size()))
        return;
    pushMove(moves[static_cast<std::size_t>(index)]);
}

void TestHooks::pushMove(const IPoint& at)
{
    Core::Log::instance().write("Test move to " + std::to_string(at.x) + "," + std::to_string(at.y));
    Platform::pushMouseMotionEvent(at.x, at.y);
}

// Item k belongs to frame N + k, and an empty item holds its place: "50:L+10,10;;L-10,10" presses
// the left button at frame 50 and releases it at 52.
void TestHooks::readButtons(const std::string& list)
{
    std::string rest;
    if (!readFramePrefix(list, buttonsFrame, rest))
    {
        logError("QD_TEST_BUTTONS", "expected N:item[;item...], got: " + list);
        return;
    }
    std::stringstream items(rest);
    std::string item;
    while (std::getline(items, item, ';'))
    {
        std::vector<IPoint> point;
        if (item.empty())
        {
            buttons.push_back(item); // a frame without a button
            continue;
        }
        if (item.size() < 3 || (item[0] != 'L' && item[0] != 'R') || (item[1] != '+' && item[1] != '-')
            || !readPoints(item.substr(2), point) || point.size() != 1)
        {
            logError("QD_TEST_BUTTONS", "expected L+x,y, L-x,y, R+x,y or R-x,y, got: " + item);
            // One bad item switches off the whole sequence, with the items already kept: a part of
            // it could hold a press without its release.
            buttonsFrame = 0;
            return;
        }
        buttons.push_back(item);
    }
}

void TestHooks::sendButtons()
{
    const int index = frame - buttonsFrame;
    if (buttonsFrame <= 0 || index < 0 || index >= static_cast<int>(buttons.size()))
        return;
    const std::string& item = buttons[static_cast<std::size_t>(index)];
    if (item.empty())
        return;
    std::vector<IPoint> point;
    // The result needs no test, because readButtons kept only items with exactly one point.
    readPoints(item.substr(2), point);
    Core::Log::instance().write("Test button " + item);
    Platform::pushMouseButtonEvent(item[0] == 'L', item[1] == '+', 1, point.front().x, point.front().y);
}

void TestHooks::readDrag(const std::string& list)
{
    std::string rest;
    // The prefix alone, as in "10:", parses with no points; it is refused here because a drag
    // needs a point to press and release at.
    if (!readFramePrefix(list, dragFrame, rest) || !readPoints(rest, drag) || drag.empty())
    {
        logError("QD_TEST_DRAG", "expected N:x,y[;x,y...], got: " + list);
        drag.clear();
    }
}

// Frame N presses at the first point, each later frame moves to the next one, and the frame after
// the last move releases there.
void TestHooks::sendDrag()
{
    const int index = frame - dragFrame;
    // The upper bound is one wider than in the other sequences, as the release takes a frame of
    // its own: with three points from frame 10, frames 10 to 12 move and frame 13 releases.
    if (dragFrame <= 0 || drag.empty() || index < 0 || index > static_cast<int>(drag.size()))
        return;
    if (index == static_cast<int>(drag.size()))
    {
        const IPoint end = drag.back();
        Core::Log::instance().write("Test drag ends at " + std::to_string(end.x) + "," + std::to_string(end.y));
        Platform::pushMouseButtonEvent(true, false, 1, end.x, end.y);
        return;
    }
    const IPoint at = drag[static_cast<std::size_t>(index)];
    // The motion goes out before the press, so the pointer is already at the first point when the
    // button goes down.
    Platform::pushMouseMotionEvent(at.x, at.y);
    if (index == 0)
    {
        Core::Log::instance().write("Test drag starts at " + std::to_string(at.x) + "," + std::to_string(at.y));
        Platform::pushMouseButtonEvent(true, true, 1, at.x, at.y);
    }
}

void TestHooks::readTimedClicks(const std::string& list)
{
    readTimedItems(list, "QD_TEST_CLICKS_AT", "N:x,y[;N:x,y...]", [this](int at, const std::string& rest) {
        std::vector<IPoint> point;
        // Returning false makes readTimedItems log the item and go on with the next.
        if (!readPoints(rest, point) || point.size() != 1)
            return false;
        timedClicks.emplace_back(at, point.front());
        return true;
    });
}

void TestHooks::readTimedScreenshots(const std::string& list)
{
    readTimedItems(list, "QD_SCREENSHOTS_AT", "N:path[;N:path...]", [this](int at, const std::string& path) {
        if (path.empty())
            return false;
        timedScreenshots.emplace_back(at, path);
        return true;
    });
}

void TestHooks::OnFrameUpdate(float frameSeconds)
{
    // Raised before anything else, so that the senders below, and later OnFrameDrawn, work with
    // the same number. Events within one frame are pushed in the order of these calls.
    ++frame;
    advanceSound(frameSeconds);
    sendKeys();
    sendMoves();
    sendButtons();
    sendDrag();
    // Several chunks may name the same frame; they run in the order of the list.
    for (const auto& [at, chunk] : chunks)
        if (at == frame)
        {
            Core::Log::instance().write("Test script at frame " + std::to_string(frame) + ": " + chunk);
            Lua::DoString(chunk);
        }
    for (const auto& [at, point] : timedClicks)
        if (at == frame)
            pushClick(point);
    sendFedClick();
    // The QD_TEST_CLICK points go out one at each multiple of clickFrame: if that were 60, the
    // first would go at frame 60 with index 0 and the second at 120.
    const int index = frame / clickFrame - 1;
    if (frame % clickFrame != 0 || index < 0 || index >= static_cast<int>(clicks.size()))
        return;
    pushClick(clicks[static_cast<std::size_t>(index)]);
}

void TestHooks::pushClick(const IPoint& at)
{
    Core::Log::instance().write("Test click at " + std::to_string(at.x) + "," + std::to_string(at.y));
    Platform::pushMouseButtonEvent(true, true, 1, at.x, at.y);
    Platform::pushMouseButtonEvent(true, false, 1, at.x, at.y);
}

// Lines the test has finished since the last frame; a line still being written waits.
void TestHooks::readClickFeed()
{
    // Opened anew at each call and continued from the offset after the last complete line. A feed
    // that does not exist yet is no error.
    std::ifstream feed(clickFeedPath, std::ios::binary);
    if (!feed || !feed.seekg(clickFeedRead))
        return;
    std::string line;
    // A line without its newline ends at the end of the file and sets eof. It is not used and the
    // offset does not move, so the next frame reads it again from its start.
    while (std::getline(feed, line) && !feed.eof())
    {
        // The added 1 is the newline, which getline removes; binary mode keeps characters and file
        // offsets equal.
        clickFeedRead += static_cast<std::streamoff>(line.size()) + 1;
        std::vector<IPoint> point;
        // The length tests refuse a command with nothing after its prefix, which then reaches the
        // error at the end. A line that matches no command is tried as a click point. Text after
        // "memory" becomes a label: "memory menu" ends the report with " at menu".
        if (line.rfind("shot:", 0) == 0 && line.size() > 5)
            fedScreenshots.push_back(line.substr(5));
        else if (line.rfind("move:", 0) == 0 && readPoints(line.substr(5), point) && point.size() == 1)
            pushMove(point.front());
        else if (line == "keys")
            startFedKeys("");
        else if (line.rfind("keys until ", 0) == 0 && line.size() > 11)
            startFedKeys(line.substr(11));
        else if (line == "nokeys")
            keysFrame = 0;
        else if (line.rfind("memory", 0) == 0)
            Core::Log::instance().write(memoryReportLine(measureMemory()) + (line.size() > 6 ? " at" + line.substr(6) : ""));
        else if (line == "textures")
            logTexturesOnDevice();
        else if (readPoints(line, point) && point.size() == 1)
            fedClicks.push_back(point.front());
        else
            logError("QD_TEST_CLICK_FEED", "expected x,y, got: " + line);
    }
}

// The feed may deliver many clicks at once; they wait in a queue and leave one per frame. It is
// read even when no click waits, because its other commands take effect during the reading.
void TestHooks::sendFedClick()
{
    if (clickFeedPath.empty())
        return;
    readClickFeed();
    if (fedClicks.empty())
        return;
    pushClick(fedClicks.front());
    fedClicks.pop_front();
}

// Fixed width, so that a reader never sees the tail of a longer number written before.
void TestHooks::writeFrameNumber()
{
    if (!frameFile)
        return;
    // The number is overwritten in place, and the flush hands it to the system at once, so that
    // another process can follow the frames.
    std::rewind(frameFile);
    std::fprintf(frameFile, "%010d\n", frame);
    std::fflush(frameFile);
}

bool TestHooks::screenshotDue() const
{
    // The picture waits for its own frame and for seven frames after the last click: if clickFrame
    // were 60, two clicks would hold it back until frame 127.
    const int lastClickFrame = clickFrame * static_cast<int>(clicks.size());
    return !screenshotPath.empty() && !screenshotTaken && frame >= std::max(screenshotFrame, lastClickFrame + 7);
}

bool TestHooks::secondScreenshotDue() const
{
    // The test is "at or after", so a picture whose exact frame was not drawn is taken at the next
    // drawn one; the flag keeps it from being taken again.
    return !secondScreenshotPath.empty() && !secondScreenshotTaken && frame >= secondScreenshotFrame;
}

// With drawEvery 10, frames 1, 10, 20 and so on are drawn, and besides them those with a
// screenshot due. Each kind of screenshot that OnFrameDrawn saves needs its test here, or it would
// read a screen that does not hold its frame.
bool TestHooks::drawsThisFrame() const
{
    // Frame 0 is the start-up (splashes and the loading screen), which no screenshot sees.
    if (drawEvery <= 1 || frame == 1 || (frame > 0 && frame % drawEvery == 0) || !fedScreenshots.empty() || screenshotDue()
        || secondScreenshotDue())
        return true;
    for (const auto& shot : timedScreenshots)
        if (shot.first == frame)
            return true;
    return false;
}

// Has to run after drawing, as the screenshots read what the back buffer holds.
void TestHooks::OnFrameDrawn()
{
    if (frame == 1 && !firstFrameLogged)
    {
        // The start-up's length as the player sees it, for measurements of whole runs.
        firstFrameLogged = true;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", Platform::secondsSinceProcessStart());
        const std::string top = Core::screen ? Core::screen->getMainLayerName() : std::string();
        Core::Log::instance().write(std::string("First frame drawn ") + seconds + " s after the process started (top layer " + top + ")");
    }
    for (const auto& [at, path] : timedScreenshots)
        if (at == frame)
            saveScreenshot(path);
    // Each path leaves the queue whether or not it could be saved, so a bad one is not tried again
    // and does not keep drawsThisFrame true.
    for (; !fedScreenshots.empty(); fedScreenshots.pop_front())
        saveScreenshot(fedScreenshots.front());
    // Written after the timed and fed screenshots, so a reader that sees this number finds them
    // finished; the two single ones below come later.
    writeFrameNumber();
    // Once each: a window repaint may draw the same frame again.
    if (screenshotDue())
    {
        // Set whatever the outcome of the save, so that a failure is not repeated at each frame.
        screenshotTaken = true;
        saveScreenshot(screenshotPath);
    }
    if (secondScreenshotDue())
    {
        secondScreenshotTaken = true;
        saveScreenshot(secondScreenshotPath);
    }
}

} // namespace Demo
