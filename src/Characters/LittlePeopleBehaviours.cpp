// The butler's behaviours about the house: random walks, going into the house, the piano, the
// drums and the rocking chair, and his answers to the status questions. Each behaviour only checks
// the estate and appends a fixed plan of actions with their messages; the runner plays it.
#include <string>

#include "Characters/ButlerNames.h"
#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Characters/PathMap.h"
#include "Characters/PathMath.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

namespace {

namespace N = ButlerNames;

// Refused draws after which a random walk (or a greeting point) gives up: the map or the settings
// then offer no place, and the logic waits a second and asks again.
constexpr int kMaxRefusedDraws = 1000;
// Random-walk targets: rows and columns 10 to 89, inside the scene's walk box, not in the
// corner by the door and more than 100 units from where he stood.
constexpr int kWalkCellFirst = 10;
constexpr int kWalkCellSpan = 80;
// Kept squared so that a draw can be tested without a square root: 100 units is 10000.
constexpr float kMinWalkDistanceSquared = 10000.0f;
constexpr int kWalkOnlyDog = 2;
constexpr float kWalkPauseMin = 3.0f;
const IPoint kPianoPlace(453, 95);
const IPoint kChairPlace(311, 300);
const IPoint kBalconyChairPlace(722, 496);
const IPoint kHousePlace(512, 722);
constexpr int kDrumsPianoState = 3;

// All bounds are inclusive. The second rectangle is cut out of the first: (636, 300) is refused,
// while (635, 300) is accepted.
bool insideWalkBox(const IPoint& p)
{
    return p.x >= 30 && p.x <= 780 && p.y >= 50 && p.y <= 520 &&
           !(p.x >= 636 && p.x <= 706 && p.y >= 286 && p.y <= 316);
}

} // namespace

// Without a hall the answer is 0, which the callers here read as not bought, so the behaviours
// that depend on a purchase queue nothing.
int LittlePeople::hallPurchase(int kind)
{
    CharacterHall* hall = characterHall();
    return hall ? hall->GetPurchaseState(kind) : 0;
}

// Draws cells until one passes every test or kMaxRefusedDraws have failed. The target is written
// only on success, so on false the caller's point is unchanged. Refused draws count in
// walkTargetDraws too.
bool LittlePeople::drawWalkTarget(const FPoint& from, IPoint& target)
{
    const PathMap& grid = Map();
    for (int refused = 0; refused < kMaxRefusedDraws; ++refused) {
        ++walkTargetDraws;
        // The row is drawn in its own statement: C++ does not fix the order of two draws inside
        // one constructor call, so the same random sequence could otherwise give swapped rows and
        // columns.
        const int row = kWalkCellFirst + math::RandomInt(kWalkCellSpan);
        const CellIndex cell(row, kWalkCellFirst + math::RandomInt(kWalkCellSpan));
        // A map smaller than the drawn range refuses the cells beyond its end.
        if (!grid.Contains(cell) || !grid.Cell(cell).transparent)
            continue;
        const PathCell& found = grid.Cell(cell);
        // The tests below use the standing point, not the cell alone, because this is the point
        // the walk is given.
        const IPoint p(found.x, standingY(found));
        const float dx = static_cast<float>(p.x) - from.x;
        const float dy = static_cast<float>(p.y) - from.y;
        // A point exactly 100 units away is still refused: offsets of 60 and 80 give 3600 + 6400 =
        // 10000.
        if (dx * dx + dy * dy <= kMinWalkDistanceSquared || found.numPerson == kWalkOnlyDog)
            continue;
        // Points outside the outer bounds are dropped before the neighbours are looked up;
        // insideWalkBox then also refuses the corner.
        if (p.x < 30 || p.x > 780 || p.y < 50 || p.y > 520)
            continue;
        bool flat = true;
        // In the hall a cell at a step (stairs, the balcony's edge) is no place to stand.
        for (int direction = 0; direction < 8 && flat && !inGarden; ++direction) {
            // A neighbour beyond the map counts as level, so a cell on the map's edge is not
            // refused for that alone.
            const CellIndex next = grid.Step(cell, direction);
            flat = !next.valid() || grid.Cell(next).height == found.height;
        }
        if (!flat || !insideWalkBox(p))
            continue;
        target = p;
        return true;
    }
    return false;
}

// Plans up to `count` walks and stops early when the queue is full or no place is found. Each case
// returns true, so the result does not tell whether he will walk.
bool LittlePeople::RunRandomWalking(int count, const std::string& phrase)
{
    // Taken once, before anything is queued: each target is more than 100 units from this spot,
    // but two successive targets may lie close together.
    const FPoint start(x, y);
    for (int walk = 0; walk < count && !queueFull(); ++walk) {
        IPoint target;
        if (!drawWalkTarget(start, target)) {
            Core::Log::instance().write("LittlePeople: no random-walk place found in " +
                                            std::to_string(kMaxRefusedDraws) + " draws; he stays",
                                        "Green");
            return true;
        }
        AddWalkAction(target, -1, 1.0f);
        AddStartMessageToLastAction(Message(N::kSetBehaviour, N::kRandomWalking));
        // A pause is queued only together with the phrase. A draw of 6.5 waits 6.5 seconds and
        // speaks as the wait begins; a draw of 2 adds neither, and nor does an empty phrase.
        const float pause = math::RandomFloat(10.0f);
        if (pause >= kWalkPauseMin && !phrase.empty()) {
            Wait(pause);
            AddStartMessageToLastAction(Message(N::kTalkPhrase, phrase));
        }
    }
    return true;
}

// The stay is split so that the second message goes out half a second before its end: a time of 10
// gives waits of 9.5 and 0.5 seconds.
void LittlePeople::PutInHouse(float time)
{
    // Cut short before he is moved, so that the waits do not follow a half-played behaviour at the
    // old place.
    FastFinishCurrentBehaviour(true);
    SetPosition(kHousePlace);
    Wait(time - 0.5f);
    AddStartMessageToLastAction(Message(N::kLightOnWindow));
    Wait(0.5f);
    AddStartMessageToLastAction(Message(N::kLightOffWindow));
    // The script brings him back out; it is told at once, not when the waits end.
    CallLuaFunctionWithCString(N::kAfterAction, N::kHouse);
}

// The messages hang on the action queued just before them, so the order of calls is the timing:
// the sound starts when he has sat down and ends after 7 to 9 playing cycles. The sitting
// animation run backwards gets him up.
void LittlePeople::RunPiano(const std::string& text)
{
    AddShowDreamAction(N::kPianoDream, false);
    AddWalkAction(kPianoPlace, 7, 1.0f);
    AddAnimByCountAction(N::kToPiano, 1.0f, 1, false);
    AddEndMessageToLastAction(Message(N::kStartSoundPiano));
    AddAnimByCountAction(N::kPiano, 1.0f, 7 + math::RandomInt(3), false);
    if (!text.empty())
        AddMessageToLastAction(Message(N::kTalkText, text), math::RandomFloat(2.0f));
    AddEndMessageToLastAction(Message(N::kEndPianoPlay));
    AddReversedAnimByCountAction(N::kToPiano, 1.0f, 1, false);
}

// Beat 0 may repeat, but 1 and 2 may not follow themselves: after 2, a drawn 2 is thrown again
// until 0 or 1 comes. The last beat is remembered in lastPhoneTalkIndex.
int LittlePeople::drumBeat()
{
    int beat = math::RandomInt(3);
    while (beat != 0 && beat == lastPhoneTalkIndex)
        beat = math::RandomInt(3);
    lastPhoneTalkIndex = beat;
    return beat;
}

// Queues nothing unless purchase 17 is in exactly state 3. He then plays at the piano's place.
void LittlePeople::RunDrums(const std::string& text)
{
    if (hallPurchase(17) != kDrumsPianoState)
        return;
    AddShowDreamAction(N::kPianoDream, false);
    AddEndMessageToLastAction(Message(N::kGetDrums));
    AddWalkAction(kPianoPlace, 7, 1.0f);
    AddEndMessageToLastAction(Message(N::kSitDrums));
    const int beats = 4 + math::RandomInt(3);
    for (int i = 0; i < beats; ++i) {
        const int beat = drumBeat();
        AddAnimByCountAction(N::kDrumBeats[static_cast<std::size_t>(beat)], 1.0f, 1, false);
        // The message carries the beat counted from 1, so beat 0 sends 1.
        AddStartMessageToLastAction(Message(N::kStartSoundDrums, beat + 1));
    }
    // The last action is now the final beat, and there are at least four. This message and the
    // text below both belong to that beat.
    AddEndMessageToLastAction(Message(N::kStandDrums));
    if (!text.empty())
        AddMessageToLastAction(Message(N::kTalkText, text), math::RandomFloat(2.0f));
}

void LittlePeople::RunRockingChair(const std::string& text)
{
    const std::string state = gameInfo.getLocalString(N::kKresloState, "Normal");
    if (state != "Normal" && state != "Balkon") {
        // "Broken" is a known state and ends quietly; only an unexpected value is logged.
        if (state != "Broken")
            Core::Log::instance().write("LittlePeople: unknown chair state \"" + state + "\"; he does not rock",
                                        "Green");
        return;
    }
    CharacterHall* hall = characterHall();
    // Rain keeps him from both chair places; without a hall it is not checked.
    if (hall && hall->IsRain())
        return;
    AddShowDreamAction(N::kKresloDream, false);
    AddEndMessageToLastAction(Message(N::kGetChair));
    AddWalkAction(state == "Balkon" ? kBalconyChairPlace : kChairPlace, 7, 1.0f);
    AddEndMessageToLastAction(Message(N::kSitChair));
    AddAnimByCountAction(N::kToKreslo, 1.0f, 1, false);
    AddAnimByCountAction(N::kKreslo, 1.0f, 7 + math::RandomInt(3), false);
    // Set as the rocking starts and cleared as he begins to get up, so walking and sitting down
    // are not covered.
    AddStartMessageToLastAction(Message(N::kSetBehaviour, N::kRockingChair));
    if (!text.empty())
        AddMessageToLastAction(Message(N::kTalkText, text), math::RandomFloatRange(0.0f, 2.0f));
    AddReversedAnimByCountAction(N::kToKreslo, 1.0f, 1, false);
    AddStartMessageToLastAction(Message(N::kSetBehaviour, N::kNone));
    AddEndMessageToLastAction(Message(N::kStandChair));
}

// The first match wins: with the broom in hand he reports the broom even during a dialogue. The
// drums report the piano's state as well.
std::string LittlePeople::GetState()
{
    if (!heldObject.empty())
        return heldObject == N::kBroom || heldObject == N::kZont ? heldObject : "Unknown";
    if (dialogState != 0)
        return "Dialog";
    if (pianoSound != 0 || drumsSound != 0)
        return N::kPiano;
    return behaviourName.empty() ? N::kNone : behaviourName;
}

Message LittlePeople::QueryState(const Message&) { return Message(); }

std::string LittlePeople::PhoneTalkName(int index)
{
    // The lower bound is tested before the cast, which would turn -1 into a huge index.
    if (index >= 0 && index < static_cast<int>(N::kPhoneTalks.size()))
        return N::kPhoneTalks[static_cast<std::size_t>(index)];
    ReportAssertionFailure("Assertion failed", "Velmer hasn't such phone talk anim: PhoneTalk" + std::to_string(index),
                           __FILE__, __LINE__);
    return std::string();
}

// Distances are compared squared, hence the large starting value. An empty list also ends in the
// report and gives 0, so a caller must not index an empty list with the result.
int LittlePeople::NearestPointIndex(std::vector<DropPoint> points)
{
    float best = 10000000.0f;
    int found = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float dx = static_cast<float>(points[i].x) - x;
        const float dy = static_cast<float>(points[i].y) - y;
        const float distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            found = static_cast<int>(i);
        }
    }
    if (found < 0) {
        ReportAssertionFailure("Assertion failed", "No eny point with arrow", __FILE__, __LINE__);
        return 0;
    }
    return found;
}
