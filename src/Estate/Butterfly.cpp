/*
 * Runs a butterfly as a state machine that Update steps: it perches until its timer ends, takes
 * off while turning, flies an arc and perches again. Flights interpolate from start to
 * destination, with progress as the fraction covered and rate as its change per second, so both
 * points and the heading must be set before a flight begins. Calls, scares and switched sets
 * interrupt this cycle by resetting those shared fields. Leaving a set gives up its occupant place
 * before another set is chosen.
 */
#include "Estate/Butterfly.h"

#include <cmath>

#include "Core/App/Message.h"
#include "Core/Util/Log.h"
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

constexpr float kButterflyPi = 3.1415927f;
constexpr float kButterflyDegrees = 57.29578f;

// The four edges a butterfly leaves through: left, top, right, bottom.
const math::Vector3 kEdgeStarts[] = {math::Vector3(-100.0f, 0.0f, -1000.0f), math::Vector3(0.0f, 600.0f, -1000.0f),
                                     math::Vector3(810.0f, 0.0f, -1000.0f), math::Vector3(0.0f, -50.0f, -1000.0f)};
const math::Vector3 kEdgeEnds[] = {math::Vector3(-10.0f, 600.0f, -1000.0f), math::Vector3(800.0f, 610.0f, -1000.0f),
                                   math::Vector3(850.0f, 600.0f, -1000.0f), math::Vector3(800.0f, -10.0f, -1000.0f)};

// Half the side of the square around a butterfly in which the pointer scares it.
constexpr float kScareReach = 10.0f;
// A startled butterfly runs this much faster.
constexpr float kStartledPace = 1.2f;
// Draws of another set before the first usable one is taken instead.
constexpr int kSetDraws = 1000;

// Measures on screen only; the depth difference does not affect flight time.
float planeDistance(const math::Vector3& a, const math::Vector3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

Butterfly::Butterfly(std::string butterflyName, std::vector<FlightPathSet>& sceneSets, bool onCredits)
    : BaseButterfly(std::move(butterflyName)), sets(&sceneSets), credits(onCredits)
{
    const std::string n = std::to_string(1 + math::RandomInt(4));
    wing = getSceneTexture("#Butterfly" + n + (credits ? "Right_Credits" : "Right"));
    if (wing)
        wing->setAddressMode(1);
    // Restart must come first, because it puts a credits butterfly on set 0 and the random choice
    // below then replaces that.
    Restart();
    if (credits)
        setIndex = math::RandomInt(kStartSets);
}

// Null for an index outside the sets, which callers treat as having no set.
FlightPathSet* Butterfly::setAt(int index) const
{
    if (!sets || index < 0 || index >= static_cast<int>(sets->size()))
        return nullptr;
    return &(*sets)[static_cast<std::size_t>(index)];
}

void Butterfly::Restart()
{
    setIndex = credits ? 0 : math::RandomInt(kStartSets);
    if (!currentSet()) {
        if (firstTimeInProcess("Butterflies: fewer than six sets"))
            logMessage("Butterfly_Bird.xml: fewer than six \"Butterfly\" sets; a butterfly without its set stays "
                       "where it is");
    }
    // Start and destination coincide, so the butterfly waits off screen. The random timer below,
    // up to 10 seconds, keeps several butterflies from setting out together.
    start = destination = GetAwayPoint();
    x = start.x;
    y = start.y;
    yBound = start.z;
    rate = 1.0f;
    flapSpeed = 10.0f;
    heading = targetHeading = startHeading = math::RandomFloat(360.0f);
    scale = 0.15f;
    state = kPerched;
    timer = math::RandomFloat(10.0f);
}

// Picks an edge, then a random point on the segment between the two entries with that index. For
// edge 0 at fraction 0.5 that is (-55, 300, -1000).
math::Vector3 Butterfly::GetAwayPoint() const
{
    const int i = math::RandomInt(4);
    return kEdgeStarts[i] + (kEdgeEnds[i] - kEdgeStarts[i]) * math::RandomFloat(1.0f);
}

void Butterfly::OnSetChanged(const std::string& setName)
{
    const FlightPathSet* set = currentSet();
    if (set && set->GetName() == setName)
        perchWithTimer(0.0f);
}

// Makes the present position the start of the next flight. With zero seconds the next update goes
// straight to the departure branch of updatePerched.
void Butterfly::perchWithTimer(float seconds)
{
    progress = 0.0f;
    start = math::Vector3(x, y, yBound);
    timer = seconds;
    state = kPerched;
}

void Butterfly::CallTo(const IPoint& point, bool person, bool flutter)
{
    if (held)
        return;
    progress = 0.0f;
    held = true;
    byPerson = person;
    flutterOnArrival = flutter;
    state = kTakingOff;
    flapSpeed = 10.0f + 4.0f * math::RandomFloat(1.0f);
    startHeading = heading;
    start = math::Vector3(x, y, yBound);
    destination = math::Vector3(static_cast<float>(point.x), static_cast<float>(point.y), person ? -80.0f : 0.0f);
    aimAt(destination);
    NormalizeHeadings();
    const float distance = planeDistance(start, destination);
    // Called flights cover 150 units a second, with the rate capped at 2: a distance of 300 gives
    // 0.5, a two-second flight, and anything under 75 takes half a second. Zero distance takes the
    // cap to avoid dividing by it.
    rate = distance > 0.0f ? std::min(2.0f, 150.0f / distance) : 2.0f;
}

void Butterfly::Release(bool person)
{
    // The kind must match, so a call by a person is not ended by a release of the other kind.
    if (!held || byPerson != person)
        return;
    held = byPerson = flutterOnArrival = false;
    perchWithTimer(0.0f);
}

void Butterfly::ToggleFlutter()
{
    const int count = sets ? static_cast<int>(sets->size()) : 0;
    // Wraps from the last set to the first; without sets the index stays 0.
    setIndex = count > 0 ? (setIndex + 1) % count : 0;
    if (state != kPerched) {
        perchWithTimer(0.0f);
        return;
    }
    state = kFluttering;
    // The sign picks the direction in which progress runs, and the speed lies between 0.8 and 1.2.
    rate = (math::RandomInt(2) == 0 ? 1.0f : -1.0f) + math::RandomFloatRange(-0.2f, 0.2f);
    timer = 0.9f + 0.6f * math::RandomFloat(1.0f);
    progress = 0.0f;
}

// --- Flight ----------------------------------------------------------------------------------------

void Butterfly::aimAt(const math::Vector3& to)
{
    // atan only covers -90 to 90 degrees, so leftward flights add 180: dx = -100 and dy = 100 give
    // -45 + 180 = 135. A vertical flight is handled apart because dx would be the divisor.
    const float dx = to.x - start.x;
    const float dy = to.y - start.y;
    if (dx == 0.0f)
        targetHeading = dy > 0.0f ? 90.0f : -90.0f;
    else
        targetHeading = std::atan(dy / dx) * kButterflyDegrees + (dx < 0.0f ? 180.0f : 0.0f);
}

void Butterfly::NormalizeHeadings()
{
    startHeading = std::fmod(std::trunc(startHeading), 360.0f);
    targetHeading = std::fmod(std::trunc(targetHeading), 360.0f);
    // Shifts the target by a full turn so that the interpolation takes the short way: from 350 to
    // 10 the target becomes 370, a turn of 20 degrees instead of 340 back.
    if (targetHeading - startHeading > 180.0f)
        targetHeading -= 360.0f;
    else if (startHeading - targetHeading > 180.0f)
        targetHeading += 360.0f;
}

// Needs start and destination in place, and leaves progress to the caller. Free flight covers 70
// units a second, capped at a rate of 0.6: 350 units give 0.2, or five seconds.
void Butterfly::StartFlight()
{
    aimAt(destination);
    NormalizeHeadings();
    const float distance = planeDistance(start, destination);
    rate = distance > 0.0f ? std::min(0.6f, 70.0f / distance) : 0.6f;
}

// A held butterfly stays held and gets 100 seconds for its perch or flutter. A free one counts
// itself into its set, which leaveCurrentSet undoes on departure, and rests 2 to 10 seconds.
void Butterfly::OnArrive()
{
    startled = false;
    if (held) {
        state = flutterOnArrival ? kFluttering : kPerched;
        if (!flutterOnArrival && byPerson)
            ScriptCharacters::SendToCurrentButler(Message("ButterflyIsSat"));
        timer = 100.0f;
    } else {
        if (FlightPathSet* set = currentSet())
            set->AddOccupant();
        state = kPerched;
        timer = math::RandomFloatRange(2.0f, 10.0f);
    }
    yBound = destination.z;
}

bool Butterfly::anyOtherSetUsable(const FlightPathSet& set) const
{
    for (int i = 0; i < set.GetOtherPurchaseCount(); ++i)
        if (const FlightPathSet* other = setAt(set.GetOtherPurchase(i)); other && other->IsUsable())
            return true;
    return false;
}

void Butterfly::chooseDestination()
{
    FlightPathSet* set = currentSet();
    // On the credits screen each existing set overwrites the destination, so the last one listed
    // decides. setIndex does not change here; ToggleFlutter advances it.
    if (credits) {
        for (int i = 0; set && i < set->GetOtherPurchaseCount(); ++i)
            if (FlightPathSet* other = setAt(set->GetOtherPurchase(i)))
                destination = other->GetRandomPoint(nullptr);
        return;
    }
    // setIndex is kept when flying away, so the next departure looks through the same set's
    // entries again.
    if (!set || !anyOtherSetUsable(*set)) {
        destination = GetAwayPoint();
        return;
    }
    int entry = FlightPathSet::kNoChoice;
    for (int draw = 0; draw < kSetDraws; ++draw) {
        const int candidate = set->GetOtherPurchase(-1);
        if (setAt(candidate) && setAt(candidate)->IsUsable()) {
            entry = candidate;
            break;
        }
    }
    // Reached without an entry only if the draws all missed. The check above has found a usable
    // set, so this scan ends with one and currentSet below is not null.
    for (int i = 0; entry == FlightPathSet::kNoChoice && i < set->GetOtherPurchaseCount(); ++i)
        if (setAt(set->GetOtherPurchase(i)) && setAt(set->GetOtherPurchase(i))->IsUsable())
            entry = set->GetOtherPurchase(i);
    setIndex = entry;
    destination = currentSet()->GetRandomPoint(nullptr);
}

void Butterfly::leaveCurrentSet()
{
    if (FlightPathSet* set = currentSet())
        set->RemoveOccupant();
}

// --- Update ----------------------------------------------------------------------------------------

void Butterfly::Update(float dt)
{
    if (startled && (startledTimer -= dt) < 0.0f)
        startled = false;
    // The scare's own timer above runs on real time; only the movement is sped up.
    const float step = startled ? kStartledPace * dt : dt;
    switch (state) {
    case kPerched:
        updatePerched(step);
        break;
    case kTakingOff:
        updateTakingOff(step);
        break;
    case kFlying:
        updateFlying(step);
        break;
    case kFluttering:
        updateFluttering(step);
        break;
    default:
        break;
    }
}

void Butterfly::updatePerched(float dt)
{
    // A butterfly whose set the data lacks waits where it is (logged when it was placed).
    if (!currentSet() && !credits && !held)
        return;
    if (timer > 0.0f) {
        timer -= dt;
        flapPhase += 1.5f * dt;
        // Multiplying two slow sines of different periods gives an irregular opening and closing,
        // kept between 0 and 90 degrees.
        wingAngle = 90.0f * std::fabs(std::sin(0.61f * flapPhase + 1.7f) * std::sin(0.13f * flapPhase));
        return;
    }
    progress = 0.0f;
    // A called butterfly whose 100 seconds have run out becomes free here.
    held = false;
    state = kTakingOff;
    flapSpeed = 10.0f + 4.0f * math::RandomFloat(1.0f);
    startHeading = heading;
    // Must precede chooseDestination, which may change setIndex; otherwise the occupant would be
    // taken from the new set.
    leaveCurrentSet();
    chooseDestination();
    StartFlight();
}

void Butterfly::flapFast(float dt)
{
    flapPhase += flapSpeed * dt;
    wingAngle = 70.0f * std::sin(flapPhase);
}

void Butterfly::updateTakingOff(float dt)
{
    flapFast(dt);
    // Take-off lasts half a second, in which the butterfly turns to its target heading and rises
    // about 10 units.
    progress += 2.0f * dt;
    if (progress <= 1.0f) {
        heading = lerp(startHeading, targetHeading, progress);
        y += 20.0f * dt;
        yBound -= 20.0f * dt;
        return;
    }
    state = kFlying;
    progress = 0.0f;
    heading = startHeading = targetHeading;
    // The flight starts from the raised position; without this the butterfly would drop back to
    // its perch height. x has not changed, so start.x still holds.
    start.y = y;
    start.z = yBound;
}

void Butterfly::updateFlying(float dt)
{
    flapFast(dt);
    const float s = std::sin(flapPhase);
    progress += rate * dt;
    if (progress > 1.0f) {
        progress = 0.0f;
        // Sets the exact end point, dropping the wingbeat bob, and readies start for the next
        // flight or flutter.
        start = destination;
        x = destination.x;
        y = destination.y;
        yBound = destination.z;
        OnArrive();
        return;
    }
    const float p = progress;
    const float e = ease(p, 0.2f, 0.2f);
    // The sway and the arc are zero at both ends, so the path still joins start and destination.
    // Halfway the sway is zero again and the arc adds its full 30 to y.
    x = lerp(start.x, destination.x, e) + 5.0f * std::sin(4.0f * kButterflyPi * p);
    y = lerp(start.y, destination.y, e) + 30.0f * std::sin(kButterflyPi * p) - 5.0f * s;
    yBound = lerp(start.z, destination.z, e) - 30.0f * std::sin(kButterflyPi * p);
}

void Butterfly::updateFluttering(float dt)
{
    flapFast(dt);
    const float c = 5.0f * std::sin(flapPhase);
    if ((timer -= dt) <= 0.0f) {
        // Acts only on a butterfly held by a person. Any other one perches through the lines below
        // and, its timer spent, leaves at the next update.
        Release(true);
        start = math::Vector3(x, y, yBound);
        state = kPerched;
        startHeading = heading;
        return;
    }
    // With a negative rate t runs below zero. The products of two sines, in x and the heading,
    // come out the same, while the single sine in y begins downwards instead of upwards.
    const float t = progress += rate * dt;
    const bool settled = std::fabs(t) >= 1.0f;
    if (flutterOnArrival) {
        x = start.x + 15.0f * std::sin(1.2f * t) * std::sin(0.7f * t);
        y = start.y + 15.0f * std::sin(2.0f * t) - c;
        yBound = start.z - 30.0f * std::sin(2.0f * t) + c;
    } else {
        x = start.x + 55.0f * std::sin(0.7f * t) * std::sin(0.32f * t);
        if (!settled) {
            // Moves the centre of the motion itself, so the height gained stays once the butterfly
            // has settled.
            start.y += 20.0f * dt;
            start.z -= 20.0f * dt;
        }
        y = start.y + 10.0f * std::sin(2.0f * t) - c;
        yBound = settled ? start.z - 10.0f * std::sin(2.0f * t) + c : start.z;
    }
    if (settled)
        heading = startHeading + 360.0f * std::sin(0.35f * t) * std::sin(0.11f * t);
}

void Butterfly::MouseMove(const IPoint& pos)
{
    const float px = static_cast<float>(pos.x);
    const float py = static_cast<float>(pos.y);
    if (held || startled || !(x - kScareReach < px && px < x + kScareReach && y - kScareReach < py && py < y + kScareReach))
        return;
    // Records the present position as start and clears progress; the perched state it sets is
    // replaced just below.
    perchWithTimer(0.0f);
    startled = true;
    startledTimer = math::RandomFloatRange(1.0f, 3.0f);
    state = kTakingOff;
    flapSpeed = math::RandomFloatRange(10.0f, 14.0f);
    startHeading = heading;
    leaveCurrentSet();
    const bool wasCredits = credits;
    // Switched off for this one choice so that a scared credits butterfly also picks by usable
    // sets or leaves through an edge.
    credits = false;
    chooseDestination();
    credits = wasCredits;
    StartFlight();
}
