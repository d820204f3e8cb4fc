/*
 * Builds an animated portrait from one XML entry, moves its parts every frame and draws them as
 * one stack. Load fills the pictures, positions and named actions; Restart sets whether to talk,
 * the delay and the talk time, and Update counts them down. The shared mode decides what moves and
 * what is drawn: the mouth belongs to Talking, the smile, the head sway and LookAt to Idle. Update
 * keeps the timers, angles and frames that Draw turns into nested transforms. Without talk the
 * portrait stays in Waiting until it is restarted with talk.
 */
#include "Characters/TrainPortrait.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>

#include "Core/Util/Log.h"
#include "Estate/SceneTextures.h"
#include "GUI/Buttons/SmoothTexture.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

namespace {

using PortraitNode = rapidxml::xml_node<char>;

constexpr float kPortraitPi = 3.14159f;
// The mouth changes at most 25 times a second.
constexpr float kMouthTick = 0.04f;
// The smile rests this long after the talk before it may play.
constexpr float kSmileRest = 20.0f;
// The box over the brows that a click starts the brow animation in, from Pos.
constexpr int kBrowBoxLeft = 1;
constexpr int kBrowBoxRight = 69;
constexpr int kBrowBoxBottom = 1;
constexpr int kBrowBoxTop = 119;

const math::Vector3 kPortraitZAxis(0.0f, 0.0f, 1.0f);

// A portrait picture, clamped at its edges; null for an empty id.
Render::Texture* portraitPicture(const std::string& id)
{
    if (id.empty())
        return nullptr;
    Render::Texture* texture = getSceneTexture(id);
    if (texture)
        texture->setAddressMode(1);
    return texture;
}

Render::Texture* portraitPicture(const PortraitNode* element, const char* attribute)
{
    return portraitPicture(Xml::getStringAttribute(element, attribute));
}

IPoint intPoint(const PortraitNode& entry, const char* child)
{
    const PortraitNode* node = entry.first_node(child);
    return IPoint(Xml::getIntAttribute(node, "x", 0), Xml::getIntAttribute(node, "y", 0));
}

math::Vector3 floatPoint(const PortraitNode& entry, const char* child)
{
    const PortraitNode* node = entry.first_node(child);
    return math::Vector3(Xml::getFloatAttribute(node, "x", 0.0f), Xml::getFloatAttribute(node, "y", 0.0f), 0.0f);
}

// The "tex" of every "Map" child, in file order.
std::vector<Render::Texture*> mapPictures(const PortraitNode* parent)
{
    std::vector<Render::Texture*> pictures;
    if (!parent)
        return pictures;
    // A Map whose picture cannot be had is left out, so the frames after it move up by one index.
    for (const PortraitNode* map = parent->first_node("Map"); map; map = map->next_sibling("Map"))
        if (Render::Texture* texture = portraitPicture(map, "tex"))
            pictures.push_back(texture);
    return pictures;
}

void drawPortraitPicture(Render::Texture* texture)
{
    if (texture)
        texture->DrawAtPoint(IPoint(0, 0));
}

// Rotates what follows by degrees about the centre.
void rotatePortraitPart(const math::Vector3& centre, float degrees)
{
    Render::device->Translate(centre);
    Render::device->Rotate(kPortraitZAxis, degrees);
    Render::device->Translate(math::Vector3(-centre.x, -centre.y, -centre.z));
}

// (3, 4, 0) has length 5 and factor 0.4, giving (1.2, 1.6, 0). A zero vector has no direction and
// comes back unchanged, which avoids a division by zero.
math::Vector3 lengthTwo(const math::Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= 0.0f)
        return v;
    const float factor = 2.0f / length;
    return math::Vector3(v.x * factor, v.y * factor, v.z * factor);
}

// The frame at the action's progress: trunc(last × progress), kept inside the frames whatever numbers
// the file gave (a negative, infinite or NaN time scale must not pick a frame outside the list).
int actionFrameAt(int last, float progress)
{
    // With last 3, progress 0.5 gives 1.5 and so frame 1. The negated test also catches NaN, which
    // fails every comparison. The upper bound is tested before the cast, because converting an
    // out-of-range float to int is undefined.
    const float at = static_cast<float>(last) * progress;
    if (!(at >= 0.0f))
        return 0;
    return at >= static_cast<float>(last) ? last : static_cast<int>(at);
}

} // namespace

// --- Action --------------------------------------------------------------------------------------

TrainPortrait::Action::Action(const PortraitNode& element)
{
    name = Xml::getStringAttribute(&element, "name");
    timeScale = Xml::getFloatAttribute(&element, "timeScale", 0.0f);
    minPause = Xml::getFloatAttribute(&element, "minPause", 0.0f);
    maxPause = Xml::getFloatAttribute(&element, "maxPause", 0.0f);
    upPause = Xml::getFloatAttribute(&element, "upPause", 0.0f);
    isAnim = Xml::getStringAttribute(&element, "isAnim") == "true";
    frames = mapPictures(&element);
    if (!frames.empty())
        holder = std::make_unique<GUI::SmoothTexture>(frames.front());
    timer = math::RandomFloat(maxPause);
}

// Defaulted here, where SmoothTexture is a complete type: the header only declares it, and the
// unique_ptr in holder needs the full type to delete it.
TrainPortrait::Action::Action(Action&&) noexcept = default;
TrainPortrait::Action& TrainPortrait::Action::operator=(Action&&) noexcept = default;
TrainPortrait::Action::~Action() = default;

// The index must lie within frames; it is not checked here. A holder exists only with at least one
// frame, so index 0 works for every action.
void TrainPortrait::Action::Show(int index)
{
    frame = index;
    if (holder)
        holder->SetTexture(frames[static_cast<std::size_t>(index)]);
}

void TrainPortrait::Action::Reset()
{
    timer = math::RandomFloatRange(minPause, maxPause);
    state = Pause;
    Show(0);
}

// The timer's meaning depends on the state: seconds left in Pause and Holding, progress between 0
// and 1 in Rising and Falling. With four frames an isAnim action shows frame 1 from a third of the
// rise, frame 2 from two thirds and frame 3 at its end. A timeScale of 2 makes the rise and the
// fall last half a second each.
void TrainPortrait::Action::Update(float dt)
{
    if (frames.empty())
        return;
    holder->Update(name == "Smile" ? dt * 0.5f : dt * 2.0f);
    const int last = static_cast<int>(frames.size()) - 1;
    switch (state) {
    case Pause:
        timer -= dt;
        if (timer <= 0.0f) {
            frame = 0;
            timer = 0.0f;
            state = Rising;
        }
        break;
    case Rising:
        // Without isAnim there is no run through the frames: one random frame is held for upPause
        // seconds, and Falling goes straight to Reset.
        if (!isAnim) {
            state = Holding;
            timer = upPause;
            Show(math::RandomIntRange(0, last));
            break;
        }
        timer += timeScale * dt;
        if (timer > 1.0f) {
            state = Holding;
            timer = upPause;
            Show(last);
        } else if (const int i = actionFrameAt(last, timer); i > frame) {
            Show(i); // frames only move forward while rising
        }
        break;
    case Holding:
        timer -= dt;
        if (timer <= 0.0f) {
            state = Falling;
            timer = 1.0f;
        }
        break;
    case Falling:
        if (!isAnim) {
            Reset();
            break;
        }
        timer -= timeScale * dt;
        if (timer < 0.0f)
            Reset();
        else if (const int i = actionFrameAt(last, timer); i < frame)
            Show(i); // and only backward while falling
        break;
    }
}

void TrainPortrait::Action::Draw()
{
    if (holder)
        holder->Draw(IPoint(0, 0));
}

// --- Eyes ----------------------------------------------------------------------------------------

void TrainPortrait::Eyes::Update(float dt)
{
    // A negative time is the rest still to go: -4 means four seconds until the next move. At first
    // from and to are equal, so the eyes look straight ahead for two seconds.
    time += dt;
    if (time < 0.0f)
        return; // resting between two moves
    if (time < duration) {
        const float t = std::clamp(time / duration, 0.0f, 1.0f);
        look = lengthTwo(math::Vector3(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                       from.z + (to.z - from.z) * t));
        return;
    }
    time = -math::RandomFloat(6.0f);
    duration = 3.0f + math::RandomFloat(3.0f);
    const float r1 = math::RandomFloat(1.0f);
    const float r2 = math::RandomFloat(1.0f);
    // The look has length 2 while the new goal is at least 300 long, so the blend swings most of
    // the way to the goal within the first few percent of the move.
    from = look;
    to = math::Vector3(r2 * 1000.0f - 500.0f, r1 * 800.0f - 500.0f, 300.0f);
}

// With z fixed, the sideways shift grows with the distance but stays below 2: a point at x 300, y
// 0 gives about 1.41, one at x 3000 about 1.99.
void TrainPortrait::Eyes::LookAt(float x, float y) { look = lengthTwo(math::Vector3(x, y, 300.0f)); }

void TrainPortrait::Eyes::Draw()
{
    drawPortraitPicture(whites);
    const std::pair<const IPoint*, Render::Texture*> pupils[] = {{&posLeft, left}, {&posRight, right}};
    for (const auto& [at, pupil] : pupils) {
        if (!pupil)
            continue;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(at->x), static_cast<float>(at->y), 0.0f));
        Render::device->Translate(look);
        const IRect size = pupil->getTextureRect();
        pupil->DrawAtPoint(IPoint(-(size.width / 2), -(size.height / 2)));
        Render::device->PopMatrix();
    }
}

// --- Portrait ------------------------------------------------------------------------------------

TrainPortrait::TrainPortrait() = default;

TrainPortrait::TrainPortrait(const std::string& name, bool mirrored, bool phone) { Load(name, mirrored, phone); }

TrainPortrait::~TrainPortrait() = default;

// The eyes are left as they are: read replaces their pictures, and a portrait without body and
// head draws nothing. The phone timer of -2 keeps the phone still for two seconds before its first
// sway.
void TrainPortrait::clear()
{
    body = head = overlay = phone = nullptr;
    mouths.clear();
    mouth.reset();
    actions.clear();
    pos = posEye = IPoint();
    posHead = posPhone = math::Vector3();
    width = height = 0;
    notMirrored = true;
    mode = Waiting;
    talk = false;
    modeTimer = talkDuration = mouthTick = 0.0f;
    headAngle = headTimer = headSway = 0.0f;
    phoneAngle = 0.0f;
    phoneTimer = -2.0f;
    phoneSway = 2.0f;
}

bool TrainPortrait::Load(const std::string& name, bool mirrored, bool withPhone)
{
    clear();
    // The entry is used only while this local document lives; read keeps copied values and texture
    // pointers, never a node.
    Xml::ReadOnlyDocument document;
    PortraitNode* root = document.load(kFileName) ? document.root() : nullptr;
    PortraitNode* entry = root ? root->first_node(name.c_str(), name.size()) : nullptr;
    if (!entry) {
        logError(root ? "Portrait \"" + name + "\" is not in " + kFileName + "; it stays empty"
                      : std::string("Portraits file ") + kFileName + " is missing or unreadable; portrait \"" + name
                            + "\" stays empty");
        for (const char* used : {"Veki", "Brow", "Browi", "Smile"})
            actions[used];
        return false;
    }
    read(*entry, mirrored, withPhone);
    return true;
}

void TrainPortrait::read(const PortraitNode& entry, bool mirrored, bool withPhone)
{
    const std::string tex2 = Xml::getStringAttribute(&entry, "tex2");
    // tex2 is the body for a portrait without the phone; an entry that lacks it uses tex in both
    // cases.
    body = portraitPicture(!withPhone && !tex2.empty() ? tex2 : Xml::getStringAttribute(&entry, "tex"));
    if (withPhone) {
        phone = portraitPicture(&entry, "texPhone");
        posPhone = floatPoint(entry, "PosPhone");
    }
    head = portraitPicture(&entry, "texHead");
    overlay = portraitPicture(&entry, "texAdd");
    pos = intPoint(entry, "Pos");
    posEye = intPoint(entry, "PosEye");
    posHead = floatPoint(entry, "PosHead");
    if (mirrored)
        posEye.x = -posEye.x;
    notMirrored = !mirrored;
    if (body) {
        width = body->getBitmapRect().width;
        height = body->getBitmapRect().height;
    }

    const PortraitNode* eyesNode = entry.first_node("Eyes");
    eyes.whites = portraitPicture(eyesNode, "texEye");
    eyes.left = portraitPicture(eyesNode, "texLeft");
    eyes.right = portraitPicture(eyesNode, "texRight");
    if (eyesNode) {
        eyes.posLeft = intPoint(*eyesNode, "PosLeft");
        eyes.posRight = intPoint(*eyesNode, "PosRight");
    }

    mouths = mapPictures(entry.first_node("Mouths"));
    if (!mouths.empty())
        mouth = std::make_unique<GUI::SmoothTexture>(mouths.front());

    for (const PortraitNode* node = entry.first_node("Action"); node; node = node->next_sibling("Action")) {
        Action loaded(*node);
        const std::string actionName = loaded.name;
        actions.try_emplace(actionName, std::move(loaded)); // the first of a name counts
    }
    for (const char* used : {"Veki", "Brow", "Browi", "Smile"})
        actions[used]; // a missing one rests for ever and is never drawn
}

// An unknown name adds an empty action. std::map keeps references valid when it grows, so two
// actions can be held at once, but clear ends them all.
TrainPortrait::Action& TrainPortrait::action(const std::string& actionName) { return actions[actionName]; }

Render::Texture* TrainPortrait::getMouthTexture() const
{
    if (!mouth)
        return nullptr;
    return mouth->getQueue().empty() ? mouth->getTexture() : mouth->getQueue().back().texture;
}

void TrainPortrait::showMouth(Render::Texture* texture)
{
    if (mouth && texture)
        mouth->SetTexture(texture);
}

void TrainPortrait::Restart(bool talkOn, float delay, float duration)
{
    talk = talkOn;
    modeTimer = delay;
    talkDuration = duration;
    mode = Waiting;
    headTimer = 0.0f;
    headAngle = 0.0f;
}

void TrainPortrait::StopTalking()
{
    // Once talk is off, updateTalkingMouth no longer runs, and the mouth would stay open at its
    // last picture. While Waiting no mouth is drawn, and clearing the flag keeps the talk from
    // starting.
    if (mode != Waiting && talk && !mouths.empty())
        showMouth(mouths.front());
    talk = false;
}

void TrainPortrait::Update(float dt)
{
    action("Veki").Update(dt);
    // In Idle the look comes from LookAt, and the wandering would overwrite it.
    if (mode != Idle)
        eyes.Update(dt);
    updateBrows(dt);
    if (mode == Idle)
        action("Smile").Update(dt);
    if (mouth)
        mouth->Update(dt);
    // The tick runs down in every mode, and an overrun is not carried over: with frames of 1/60
    // second the mouth changes on every third one, 20 times a second.
    mouthTick -= dt;
    if (mode == Idle)
        updateHeadSway(dt);
    if (phone)
        updatePhoneSway(dt);
    if (mode == Talking && talk && mouthTick < 0.0f)
        updateTalkingMouth();
    if (mode != Idle)
        updateModeClock(dt);
}

void TrainPortrait::updateBrows(float dt)
{
    Action& brow = action("Brow");
    Action& browi = action("Browi");
    // Each brow animation plays only while the other rests.
    const bool browRests = brow.state == Action::Pause;
    const bool browiRests = browi.state == Action::Pause;
    if (browiRests)
        brow.Update(dt);
    if (browRests)
        browi.Update(dt);
}

void TrainPortrait::updateHeadSway(float dt)
{
    headTimer += dt;
    if (headTimer < 0.0f) {
        headAngle = 0.0f;
    } else if (headTimer < headSway) {
        // The last sine is an envelope, 0 at both ends of the sway and 1 in its middle, so the
        // head starts and stops without a jump and stays within 5 degrees.
        headAngle = 5.0f * std::sin(0.7f * headTimer) * std::sin(1.52f * headTimer)
                    * std::sin(kPortraitPi * headTimer / headSway);
    } else {
        headTimer = -math::RandomFloatRange(1.0f, 10.0f);
        headSway = math::RandomFloatRange(1.0f, 10.0f);
    }
}

void TrainPortrait::updatePhoneSway(float dt)
{
    phoneTimer += dt;
    if (phoneTimer < 0.0f) {
        phoneAngle = 0.0f;
    } else if (phoneTimer < phoneSway) {
        phoneAngle = 3.0f * std::sin(0.3f * phoneTimer) * std::sin(1.12f * phoneTimer)
                     * std::sin(kPortraitPi * phoneTimer / phoneSway);
    } else {
        phoneTimer = -math::RandomFloatRange(1.0f, 10.0f);
        phoneSway = math::RandomFloatRange(1.0f, 4.0f);
    }
}

void TrainPortrait::updateTalkingMouth()
{
    mouthTick = kMouthTick;
    const float t = modeTimer; // the talk time left
    const float x = kPortraitPi * t;
    // The first factor lies between 1 and 2 and the second between 0 and 1. With five mouths an
    // openness of 0.6 gives 2.4 and so picture 2.
    const float openness = (std::fabs(std::sin(t) * std::sin(3.2f * t)) + 1.0f)
                           * std::fabs(std::sin(x) * std::sin(1.7f * x + 2.32f));
    // The time left starts at talkDuration, where the cosine is near 0, and runs towards 0, where
    // the sines vanish, so the angle is small at both ends of the talk.
    headAngle = 5.0f * std::sin(1.2f * t) * std::sin(2.2f * t) * std::cos(0.5f * kPortraitPi * t / talkDuration);
    if (mouths.empty())
        return;
    const int last = static_cast<int>(mouths.size()) - 1;
    showMouth(mouths[static_cast<std::size_t>(actionFrameAt(last, openness))]); // openness up to 2: the last mouth
}

void TrainPortrait::updateModeClock(float dt)
{
    modeTimer -= dt;
    if (modeTimer > 0.0f)
        return;
    if (mode == Waiting) {
        if (talk) {
            mode = Talking;
            modeTimer = talkDuration;
        }
        return;
    }
    mode = Idle;
    if (!mouths.empty())
        showMouth(mouths.front());
    headTimer = -math::RandomFloatRange(1.0f, 10.0f);
    headSway = math::RandomFloatRange(1.0f, 10.0f);
    Action& smile = action("Smile");
    if (smile.hasFrames()) {
        // Update runs the smile only in Idle, so a Restart may have stopped it halfway; it goes
        // back to its first frame here. The long rest applies once, and Reset uses the entry's own
        // pauses afterwards.
        smile.state = Action::Pause;
        smile.Show(0);
        smile.timer = kSmileRest;
    }
}

void TrainPortrait::LookAt(const IPoint& point)
{
    if (mode != Idle)
        return;
    // A mirrored portrait had posEye.x negated at load, and its sideways offset is negated too:
    // with an entry x of 30 and a point at x 10, d.x is 40 and the eyes get -40.
    const IPoint d = point - posEye;
    eyes.LookAt(static_cast<float>(notMirrored ? d.x : -d.x), static_cast<float>(d.y));
}

void TrainPortrait::OnClick(const IPoint& point)
{
    if (mode != Idle)
        return;
    const IPoint l = point - pos;
    Action& brow = action("Brow");
    // The edges belong to the box: with Pos at (100, 50) it spans x 101 to 169 and y 51 to 169.
    // The zero timer ends the rest at the brow's next update, which waits while Browi plays.
    if (brow.hasFrames() && l.x >= kBrowBoxLeft && l.x <= kBrowBoxRight && l.y >= kBrowBoxBottom && l.y <= kBrowBoxTop) {
        brow.state = Action::Pause;
        brow.timer = 0.0f;
    }
}

bool TrainPortrait::HitTest(const IPoint& point) const
{
    if (!head || !body)
        return false;
    // Draw mirrors the portrait about Pos and starts it half the body's allocated size away.
    const IRect bodyRect = body->getTextureRect();
    const IRect headRect = head->getBitmapRect();
    // Mirroring makes the head extend leftward from this edge: with Pos x 200, an allocated body
    // width of 256 and a head 100 wide, it spans x 228 to 328. The head's tilt is ignored.
    const int right = pos.x + bodyRect.width / 2;
    const int bottom = pos.y - bodyRect.height / 2;
    return point.x >= right - headRect.width && point.x <= right && point.y >= bottom
           && point.y <= bottom + headRect.height;
}

void TrainPortrait::Draw()
{
    if (!Render::device || isEmpty())
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(pos.x), static_cast<float>(pos.y), 0.0f));
    Render::device->Scale(-1.0f, 1.0f, 1.0f); // the pictures are stored facing the other way
    const IRect bodyRect = body ? body->getTextureRect() : IRect();
    Render::device->Translate(math::Vector3(-bodyRect.width * 0.5f, -bodyRect.height * 0.5f, 0.0f));
    drawPortraitPicture(body);

    Render::device->PushMatrix();
    rotatePortraitPart(posHead, headAngle + 2.0f);
    drawHead();
    Render::device->PopMatrix();

    if (phone) {
        Render::device->PushMatrix();
        rotatePortraitPart(posPhone, phoneAngle - 2.0f);
        drawPortraitPicture(phone);
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}

// Draws back to front: the eyes lie under the head picture and show only where it is transparent.
// Browi supplies the resting brows, and Brow replaces it only while playing. Waiting draws neither
// mouth nor smile.
void TrainPortrait::drawHead()
{
    eyes.Draw();
    drawPortraitPicture(head);
    action("Veki").Draw();
    Action& brow = action("Brow");
    if (brow.state != Action::Pause)
        brow.Draw();
    else
        action("Browi").Draw();
    if (mode == Idle)
        action("Smile").Draw();
    else if (mode == Talking && mouth)
        mouth->Draw(IPoint(0, 0));
    drawPortraitPicture(overlay);
}
