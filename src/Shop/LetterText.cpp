/*
 * Shows short texts that appear, move and vanish along spline tracks for size, alpha, stretch,
 * angle and offsets, all sampled at one time between 0 and 1. SetAnimation fills the tracks from
 * built-in keys or, for kind 15, from the level-complete file, and then computes their gradients.
 * Update moves the time on, getFrame samples the tracks, and Draw uses that frame for shadow,
 * background and text. LetterTextList owns its texts, runs them together and drops the finished
 * ones.
 */
#include "Shop/LetterText.h"

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontMask.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/CheckedMath.h"
#include "math/Color.h"
#include "math/Random.h"
#include "math/Vector3.h"

#include <algorithm>
#include <map>
#include <rapidxml.hpp>
#include <utility>

namespace {

using LetterTrack = SplinePath<float>;

void addLetterKeys(LetterTrack& track, std::initializer_list<float> keys)
{
    for (float key : keys)
        track.addKey(key);
}

// What "LevelComplete.xml" says, before a letter draws its random angles and offsets from it.
struct LevelCompleteKeys
{
    // For angle a key is the widest turn to either side; the pairs of dx and dy are the lowest and
    // highest offset. Each text draws its own values between them.
    std::vector<float> sizeX, alpha, kx, angle;
    std::vector<std::pair<float, float>> dx, dy;
    bool valid = false;
};

// A missing attribute reads 0, so its element still counts as a key.
float letterKeyAttribute(rapidxml::xml_node<char>* element, const char* name)
{
    rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
    return attribute ? ParseFloat(attribute->value()) : 0.0f;
}

std::vector<float> readLetterKeys(rapidxml::xml_node<char>* root, const char* name, const char* attribute)
{
    std::vector<float> keys;
    for (auto* element = root->first_node(name); element; element = element->next_sibling(name))
        keys.push_back(letterKeyAttribute(element, attribute));
    return keys;
}

std::vector<std::pair<float, float>> readLetterRanges(rapidxml::xml_node<char>* root, const char* name)
{
    std::vector<std::pair<float, float>> ranges;
    for (auto* element = root->first_node(name); element; element = element->next_sibling(name))
        ranges.emplace_back(letterKeyAttribute(element, "keyMin"), letterKeyAttribute(element, "keyMax"));
    return ranges;
}

// The numbers are copied out, so nothing points into the document once it goes away on return.
// When the file or its root is missing, the result comes back with valid still false.
LevelCompleteKeys readLevelCompleteKeys(const std::string& file)
{
    LevelCompleteKeys keys;
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(file) ? document.root("LevelComplete") : nullptr;
    if (!root)
        return keys;
    keys.sizeX = readLetterKeys(root, "SizeX", "key");
    keys.alpha = readLetterKeys(root, "Alpha", "key");
    keys.kx = readLetterKeys(root, "Kx", "key");
    keys.angle = readLetterKeys(root, "Angle", "key");
    keys.dx = readLetterRanges(root, "Dx");
    keys.dy = readLetterRanges(root, "Dy");
    // A spline needs a key: a track without one makes the file unusable.
    keys.valid = !keys.sizeX.empty() && !keys.alpha.empty() && !keys.kx.empty() && !keys.angle.empty()
                 && !keys.dx.empty() && !keys.dy.empty();
    return keys;
}

// Shared by all texts. While it is off, each text of kind 15 reads the file again.
bool levelCompleteCacheOn = true;
std::map<std::string, LevelCompleteKeys>& levelCompleteCache()
{
    static std::map<std::string, LevelCompleteKeys> cache;
    return cache;
}

// The reference must be used up before the next call: with the cache off that call overwrites the
// same object, and clearing the cache destroys the entries. Failed reads are cached too, so a
// missing file is not tried again until ForgetLevelComplete.
const LevelCompleteKeys& levelCompleteKeys(const std::string& file)
{
    static LevelCompleteKeys uncached;
    if (!levelCompleteCacheOn)
        return uncached = readLevelCompleteKeys(file);
    auto& cache = levelCompleteCache();
    auto found = cache.find(file);
    if (found == cache.end())
        found = cache.emplace(file, readLevelCompleteKeys(file)).first;
    return found->second;
}

// Keys come from the file: not-a-number is transparent, and a value beyond the int range clamps
// before it becomes an int.
int clampByte(float value)
{
    return math::toIntInRange(value, 0, 255, 0);
}

} // namespace

LetterText::LetterText(const std::string& text, const IPoint& position, const IPoint& printPoint, float startTime,
                       float speed)
    : LetterText(text, position, printPoint, nullptr, startTime, speed)
{
}

// A negative startTime delays the text: -0.5 keeps it hidden for half a second. Kind 1 is set here
// so that a new text has complete tracks even if no other kind is chosen.
LetterText::LetterText(const std::string& text, const IPoint& position, const IPoint& printPoint,
                       Render::Texture* background, float startTime, float speed)
    : position(position), text(text), printPoint(printPoint), background(background), time(startTime), speed(speed)
{
    SetAnimation(1);
}

// Texts already set up hold their own tracks and are not affected; the next one of kind 15 reads
// the file.
void LetterText::ForgetLevelComplete()
{
    levelCompleteCache().clear();
}

// Cleared in both directions, so switching the cache back on cannot bring up keys read before it
// went off.
void LetterText::SetLevelCompleteCache(bool on)
{
    levelCompleteCacheOn = on;
    ForgetLevelComplete();
}

// Only the tracks are replaced. The time is left alone, so a change of kind in the middle goes on
// from the same point.
void LetterText::SetAnimation(int newKind)
{
    kind = newKind;
    // Keys are appended, so the tracks must be empty before a kind adds its own.
    tracks = Tracks();
    // A failing setLevelCompleteKind returns before it adds a key, which leaves the tracks empty
    // for kind 1.
    if (kind == 15 && !setLevelCompleteKind())
    {
        if (firstTimeInProcess("LetterText: no level-complete tracks"))
            logError("LetterText", std::string(kLevelCompleteFile)
                                       + " is missing, malformed or has a track without keys: kind 1 instead");
        kind = 1;
    }
    if (kind != 15)
        setBuiltInKind(kind);
    // Must come after the last key of both branches, since the gradients are computed from the
    // keys.
    for (LetterTrack* track : {&tracks.angle, &tracks.sizeX, &tracks.alpha, &tracks.kx, &tracks.dx, &tracks.dy})
        track->CalculateGradient(false);
}

bool LetterText::setLevelCompleteKind()
{
    const LevelCompleteKeys& keys = levelCompleteKeys(kLevelCompleteFile);
    if (!keys.valid)
        return false;
    // The random draws go in the file's track order: the angles, then Dx, then Dy.
    for (float key : keys.sizeX)
        tracks.sizeX.addKey(key);
    for (float key : keys.alpha)
        tracks.alpha.addKey(key);
    for (float key : keys.kx)
        tracks.kx.addKey(key);
    // A key of 30 gives an angle somewhere between -30 and 30.
    for (float key : keys.angle)
        tracks.angle.addKey(math::RandomFloatRange(-key, key));
    for (const auto& [low, high] : keys.dx)
        tracks.dx.addKey(math::RandomFloatRange(low, high));
    for (const auto& [low, high] : keys.dy)
        tracks.dy.addKey(math::RandomFloatRange(low, high));
    return true;
}

// A kind that leaves the switch by break gets zero keys for angle and offsets below it. One that
// sets these tracks itself must return instead, or the extra zeros would be appended to its own
// keys.
void LetterText::setBuiltInKind(int builtIn)
{
    Tracks& t = tracks;
    // Kinds 5 and 9 draw their random keys in the order written (angles before offsets).
    switch (builtIn)
    {
    case 1:
        addLetterKeys(t.sizeX, {0.5f, 1, 1, 1, 0.5f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1, 1});
        break;
    case 2:
        addLetterKeys(t.sizeX, {1.3f, 1.3f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1.2f, 1, 1.01f, 1, 1.2f});
        break;
    case 3:
        addLetterKeys(t.sizeX, {1, 1.1f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {0.7f, 1, 1, 1, 1, 1.5f});
        break;
    case 4:
        addLetterKeys(t.sizeX, {0.7f, 1, 1, 1.1f, 0.5f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1, 1});
        break;
    case 5:
    {
        addLetterKeys(t.sizeX, {2.3f, 1, 1.02f, 1.04f, 1.06f, 1.08f, 1.1f, 0.4f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1, 1});
        const float first = math::RandomFloatRange(-80, 80);
        addLetterKeys(t.angle, {first, 5, 0, 0, 0, 0, -5});
        t.angle.addKey(math::RandomFloatRange(-20, 20));
        addLetterKeys(t.dx, {0, 0});
        addLetterKeys(t.dy, {0, 0});
        return;
    }
    case 6:
        addLetterKeys(t.sizeX, {1.5f, 1, 1.02f, 1.03f, 1.5f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1.3f, 1, 1, 1, 1.3f});
        break;
    case 7:
        addLetterKeys(t.sizeX, {1, 1.3f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1.3f, 1, 1, 1, 1.3f});
        break;
    case 8:
        addLetterKeys(t.sizeX, {0, 1, 1, 1.1f, 2, 5});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1, 1});
        break;
    case 9:
    {
        addLetterKeys(t.sizeX, {0.75f, 1, 1, 1, 1, 1, 0.8f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {0.7f, 1.1f, 1, 1, 1, 1, 1.5f});
        addLetterKeys(t.angle, {20, 0, 0, 0, 0, 0});
        // The last angle is random, as are the last offsets below: the zero keys hold the text at
        // its place, and the final one throws it up to 250 units along each axis as it fades.
        t.angle.addKey(math::RandomFloatRange(-100, 100));
        addLetterKeys(t.dx, {0, 0, 0, 0, 0, 0});
        t.dx.addKey(math::RandomFloatRange(-250, 250));
        addLetterKeys(t.dy, {0, 0, 0, 0, 0, 0});
        t.dy.addKey(math::RandomFloatRange(-250, 250));
        return;
    }
    case 10:
        addLetterKeys(t.sizeX, {0, 0.95f, 0.9f, 0.95f, 1, 0.45f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {0.3f, 1, 1, 1, 1, 1});
        addLetterKeys(t.angle, {0, 0});
        addLetterKeys(t.dx, {0, 0});
        addLetterKeys(t.dy, {0, 12});
        return;
    case 11:
        addLetterKeys(t.sizeX, {0.5f, 1.05f, 1, 1.1f, 0.5f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1, 1});
        break;
    case 12:
        addLetterKeys(t.sizeX, {3, 1, 1, 1, 1.1f, 0.5f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1, 1});
        break;
    case 13:
        addLetterKeys(t.sizeX, {0, 1, 1, 1, 1.1f, 0.5f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1, 1});
        break;
    case 14:
        addLetterKeys(t.sizeX, {1, 1, 1.02f, 1.04f, 1.06f});
        addLetterKeys(t.alpha, {0, 1, 1, 1, 1, 0});
        addLetterKeys(t.kx, {1.3f, 1, 1.02f, 1, 1.02f, 1, 1.3f});
        break;
    default:
        return; // no tracks: never drawn
    }
    // The kinds without angle or offsets keep them at 0.
    addLetterKeys(t.angle, {0, 0});
    addLetterKeys(t.dx, {0, 0});
    addLetterKeys(t.dy, {0, 0});
}

// The step that crosses zero is still added unscaled: from -0.01 a dt of 0.05 gives 0.04 at any
// speed.
void LetterText::Update(float dt)
{
    // The wait runs in plain seconds; only the animation itself goes at the text's speed.
    if (time < 0.0f)
        time += dt;
    else
        time += speed * dt;
}

// One empty track is enough to keep the text from being drawn, because getFrame samples all six.
bool LetterText::hasAnimation() const
{
    return !tracks.sizeX.getKeys().empty() && !tracks.alpha.getKeys().empty() && !tracks.kx.getKeys().empty()
           && !tracks.angle.getKeys().empty() && !tracks.dx.getKeys().empty() && !tracks.dy.getKeys().empty();
}

// Outside 0 to 1 there is no frame, which hides the text both while it waits and after its end.
bool LetterText::getFrame(Frame& frame) const
{
    if (time < 0.0f || time > 1.0f || !hasAnimation())
        return false;
    frame.alpha = clampByte(tracks.alpha.getGlobalFrame(time) * 255.0f);
    frame.size = tracks.sizeX.getGlobalFrame(time);
    // Only half of the key's distance from 1 is used: 1.3 gives 1.15, and 0.7 gives 0.85.
    frame.stretch = 1.0f + (tracks.kx.getGlobalFrame(time) - 1.0f) / 2.0f;
    frame.angle = tracks.angle.getGlobalFrame(time);
    frame.dx = tracks.dx.getGlobalFrame(time);
    frame.dy = tracks.dy.getGlobalFrame(time);
    return true;
}

void LetterText::Draw()
{
    Frame f;
    if (!getFrame(f) || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const math::Vector3 zAxis(0.0f, 0.0f, 1.0f);
    device.SetMatrixMode(1);
    device.PushMatrix();
    // The shadow has its own matrix level, so its offset and larger scale do not carry over to the
    // text. At size 1 and full alpha it lies 6 units right and -6 in y, is 1.2 times as large and
    // has alpha 255 / 2.4, about 106; at size 2 the alpha is about 65.
    if (!noShadow)
    {
        device.PushMatrix();
        const float d = (f.size + 3.0f) * 1.5f;
        device.Translate(math::Vector3(f.dx + d, f.dy - d, 0.0f));
        device.Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
        device.Scale(1.2f * f.size * f.stretch, 1.2f * f.size / f.stretch, 1.0f);
        device.Rotate(zAxis, f.angle);
        // The shadow fades as the text grows.
        Render::BeginColor(Color(0, 0, 0, static_cast<uint8_t>(clampByte(f.alpha / (1.5f * f.size + 0.9f)))));
        Render::BindFontMask(font);
        Render::PrintString(printPoint, text, 1.0f, 2, true);
        Render::EndColor();
        device.PopMatrix();
    }
    device.Translate(math::Vector3(static_cast<float>(position.x) + f.dx, static_cast<float>(position.y) + f.dy, 0.0f));
    // Width is multiplied by the stretch and height divided by it, so the area stays the same:
    // 1.25 makes the text 1.25 wide and 0.8 high. The turn is applied to the text before the
    // scale, so the stretch follows the screen's axes and not the turned text.
    device.Scale(f.size * f.stretch, f.size / f.stretch, 1.0f);
    device.Rotate(zAxis, f.angle);
    Render::BeginColor(Color(255, 255, 255, static_cast<uint8_t>(f.alpha)));
    // Drawn before the text so that it lies underneath, centred on printPoint. It shares the
    // text's matrix and colour, and so moves and fades with it.
    if (background)
    {
        const IRect size = background->getBitmapRect();
        background->DrawAtPoint(IPoint(printPoint.x - size.width / 2, printPoint.y - size.height / 2));
    }
    Render::BindFont(font);
    Render::PrintString(printPoint, text, 1.0f, alignment, true);
    Render::EndColor();
    device.PopMatrix();
}

// Erasing destroys the text, so a plain pointer to one must not be kept across an update.
void LetterTextList::Update(float dt)
{
    // A text that finished in the last frame leaves now; the others go on.
    std::erase_if(texts, [](const std::unique_ptr<LetterText>& text) { return text->IsFinished(); });
    for (auto& text : texts)
        text->Update(dt);
}

// Later texts are drawn over earlier ones.
void LetterTextList::Draw()
{
    for (auto& text : texts)
        text->Draw();
}

// True for an empty list. A text that has just finished still counts as present until the next
// Update removes it.
bool LetterTextList::IsAbsent(const std::string& name) const
{
    return std::none_of(texts.begin(), texts.end(), [&](const auto& text) { return text->id == name; });
}
