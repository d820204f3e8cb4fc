// The butler's settings file: every table is emptied and filled again in the file's order, so a
// second read gives what one read gives. Numbers read as C's "%d" and "%f" do (text that is not a
// number gives 0); a missing section leaves its table empty.
#include "Characters/LittlePeople.h"

#include <cstdio>

#include <rapidxml.hpp>

#include "Characters/SettingsXml.h"
#include "Characters/StreamingCharacterAnimation.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/AssertionReport.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

using Element = rapidxml::xml_node<char>;

using CharacterSettings::hasSetting;
using CharacterSettings::settingFloat;
using CharacterSettings::settingInt;
using CharacterSettings::settingText;

// Only the exact text "true" counts; "True" or "1" gives false.
bool settingBool(const Element& element, const char* name) { return settingText(element, name) == "true"; }

FPoint settingFPoint(const Element& element)
{
    return FPoint(settingFloat(element, "x"), settingFloat(element, "y"));
}

// Takes a pointer so that the result of first_node can be passed on directly: a missing element
// gives a point at 0, 0 with direction 0.
DropPoint settingDropPoint(const Element* element)
{
    if (!element)
        return DropPoint();
    return DropPoint{settingInt(*element, "x"), settingInt(*element, "y"), settingInt(*element, "arrow")};
}

using CharacterSettings::eachChild;

// Keeps the points in the file's order, duplicates included; other child elements are passed over.
std::vector<DropPoint> dropPointsOf(const Element& parent)
{
    std::vector<DropPoint> points;
    eachChild(&parent, "IPoint", [&](const Element& point) { points.push_back(settingDropPoint(&point)); });
    return points;
}

// Builds the record of one object from its element. The scene object itself is not set here, so
// code using it must test it first, as hideBroom does.
PeopleParent::CarriedObject readCarriedObject(const Element& element)
{
    PeopleParent::CarriedObject carried;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    eachChild(&element, "ProjectTexture", [&](const Element& projection) {
        carried.textures.push_back(resources.getTexture("#" + settingText(projection, "id"), true));
    });
    // Each "WalkOffset" gives one inner list, in the file's order, even when it holds no "Offset";
    // the lists after it therefore keep their places.
    eachChild(&element, "WalkOffset", [&](const Element& walk) {
        std::vector<FPoint> offsets;
        eachChild(&walk, "Offset", [&](const Element& offset) { offsets.push_back(settingFPoint(offset)); });
        carried.walkOffsets.push_back(std::move(offsets));
    });
    eachChild(&element, "StayOffset", [&](const Element& offset) { carried.stayOffsets.push_back(settingFPoint(offset)); });
    carried.point = IPoint(element.first_node("StartPos"));
    // Not read from the file: every object starts with direction 1, which walkToObjectBeforeAll
    // hands on as the way he faces after the walk.
    carried.direction = 1;
    return carried;
}

// Reads one step of a phrase. Only the fields of its own kind are filled, the rest keep their
// defaults; text, hearts and walk speed are read for all kinds. Any name other than "Walk" and
// "PlayAnim" ends up as LuaParam, so readTalkSteps has to sort out foreign elements beforehand.
TalkAction readTalkStep(const Element& element)
{
    TalkAction step;
    // The length is given because rapidxml does not promise a closing zero after a name in every
    // parse mode.
    const std::string kind(element.name(), element.name_size());
    if (kind == "Walk") {
        step.kind = TalkAction::Walk;
        step.position = IPoint(element.first_node("Position"));
        step.direction = settingInt(element, "arrow");
    } else if (kind == "PlayAnim") {
        step.kind = TalkAction::PlayAnim;
        step.name = settingText(element, "animName");
        step.count = settingInt(element, "animCount");
        step.timeScale = settingFloat(element, "animTimeScale");
        step.reverse = settingBool(element, "animReverse");
    } else {
        step.kind = TalkAction::LuaParam;
        step.name = settingText(element, "name");
    }
    step.textId = settingText(element, "text");
    // A start time matters only together with a text; without one it is 0 whatever the file says.
    step.textStartTime = hasSetting(element, "text") ? settingFloat(element, "textStartTime") : 0.0f;
    step.runHearts = settingBool(element, "runHearts");
    // A step that names no speed walks at 1.0.
    step.walkSpeed = settingFloat(element, "destWalkTimeScale", 1.0f);
    return step;
}

// The steps of a phrase's "Actions"; elements of another kind are skipped.
std::vector<TalkAction> readTalkSteps(const Element& phrase)
{
    std::vector<TalkAction> steps;
    // With nullptr for the name, children of every name are visited, so that walks, animations and
    // Lua steps keep their mixed order from the file. A separate pass for each kind would lose it.
    eachChild(phrase.first_node("Actions"), nullptr, [&](const Element& step) {
        const std::string kind(step.name(), step.name_size());
        if (kind == "Walk" || kind == "PlayAnim" || kind == "LuaParam")
            steps.push_back(readTalkStep(step));
    });
    return steps;
}

// Reads one phrase with its steps, its weight and the purchase conditions attached to it. A phrase
// without "Purchase" elements gets an empty condition list.
PurchaseTalk readPurchaseTalk(const Element& phrase)
{
    PurchaseTalk talk;
    talk.actions = readTalkSteps(phrase);
    // Both weights start from the same setting, so the base value remains at hand if the working
    // weight is changed.
    talk.weight = talk.baseWeight = settingFloat(phrase, "weight");
    talk.type = PeopleParent::GetTalkType(settingText(phrase, "type"));
    eachChild(&phrase, "Purchase", [&](const Element& purchase) {
        PurchaseCondition condition;
        condition.purchaseKind = PersParent::GetPurchaseType(settingText(purchase, "id"), true);
        condition.iteration = settingInt(purchase, "iteration");
        // Only the sign "==" sets this; any other text leaves the condition as not equal.
        condition.equal = settingText(purchase, "sign") == "==";
        talk.conditions.push_back(condition);
    });
    return talk;
}

// Reads one place of the stick game. dropStick pairs the stick points and dog points by index, so
// the order of both lists in the file matters: the second "PointDog" belongs to the second
// "PointPalka".
PlayPoint readPlayPoint(const Element& element)
{
    PlayPoint point;
    point.arrowPeople = settingInt(element, "arrowPeople");
    point.arrowDog = settingInt(element, "arrowDog");
    point.PosPeople = IPoint(element.first_node("PosPeople"));
    point.PosDog = IPoint(element.first_node("PosDog"));
    point.yBound = settingInt(element, "yBound");
    point.namePoint = settingText(element, "namePoint");
    eachChild(&element, "PointPalka", [&](const Element& stick) { point.PointPalka.push_back(IPoint(&stick)); });
    eachChild(&element, "PointDog", [&](const Element& dog) { point.PointDog.push_back(IPoint(&dog)); });
    return point;
}

// Both places carry their own "arrow" inside their element; a missing one becomes a point of zeros
// through settingDropPoint.
StayPoint readStayPoint(const Element& element)
{
    StayPoint point;
    point.namePoint = settingText(element, "namePoint");
    point.person = settingText(element, "person");
    point.tree = settingText(element, "tree");
    point.firstVertex = settingInt(element, "firstVertex");
    point.PosVelmer = settingDropPoint(element.first_node("PosVelmer"));
    point.PosDog = settingDropPoint(element.first_node("PosDog"));
    return point;
}

// Unlike a stay point, the ways he and the dog face are attributes of the point's own element, not
// of the two position elements.
TalkWithDogPoint readTalkWithDogPoint(const Element& element)
{
    TalkWithDogPoint point;
    point.PosPeople = IPoint(element.first_node("PosPeople"));
    point.peopleSit = settingBool(element, "peopleSit");
    point.PosDog = IPoint(element.first_node("PosDog"));
    point.arrowPeople = settingInt(element, "arrowPeople");
    point.arrowDog = settingInt(element, "arrowDog");
    point.namePoint = settingText(element, "namePoint");
    return point;
}

// Keeps the first entry of a name.
template <class Map, class Value>
void addFirst(Map& map, const std::string& name, Value&& value)
{
    // emplace leaves an existing entry untouched: of two objects named "Broom" the one listed
    // first is used. Assigning with [] would keep the last instead.
    map.emplace(name, std::forward<Value>(value));
}

} // namespace

// Replaces the settings tables section by section. The helpers above each turn one element into a
// record, and this method decides which table it goes to and what a repeated name does.
void LittlePeople::LoadSettings()
{
    Xml::ReadOnlyDocument document;
    // Leaves before anything is cleared, so a file that cannot be loaded keeps the tables as they
    // were.
    if (!document.load(kSettingsFile) || !document.root())
        return;
    // The elements used below point into the document, which therefore has to live until the end
    // of this method.
    const Element& root = *document.root();
    // May be null when the file has no "Behaviour"; the section lambda further down deals with
    // that.
    const Element* behaviour = root.first_node("Behaviour");

    // A "sound" without its count would silence the click voice: the one he has is kept.
    if (const Element* sound = root.first_node("sound"); sound && hasSetting(*sound, "count"))
        ReadClickVoice(root);

    // Cleared outside the test below, so that the three lists end up empty, and not stale, when
    // the section is missing.
    continueAnimations.clear();
    idleAnimations.clear();
    tutorialAnimations.clear();
    if (const Element* lists = root.first_node("ContinueAnimForText"))
        ReadAnimationLists(*lists);

    carriedObjects.clear();
    // This drops the old records together with the scene objects they referred to; the new ones
    // start without any.
    eachChild(root.first_node("PeopleObjects"), "Object", [&](const Element& object) {
        addFirst(carriedObjects, settingText(object, "name"), readCarriedObject(object));
    });

    // Directions 0 to 4; further entries are ignored.
    walkStepLengths.clear();
    eachChild(root.first_node("WalkAnimV"), "WalkAnimVOne", [&](const Element& entry) {
        if (walkStepLengths.size() < 5)
            walkStepLengths.push_back(CharacterSettings::stepLengthSetting(entry, kSettingsFile));
    });

    // The table names do not follow the section names: "StayAnim" fills animations and
    // "EditorAnim" fills alternateAnimations.
    CharacterSettings::readAnimationSection(root, "WalkAnim", walkAnimations);
    CharacterSettings::readAnimationSection(root, "StayAnim", animations);
    CharacterSettings::readAnimationSection(root, "EditorAnim", alternateAnimations);

    invertedMirrorAnimations.clear();
    // These elements stand directly under the root, without a section around them as the other
    // lists have.
    eachChild(&root, "MirrorAnim", [&](const Element& element) {
        invertedMirrorAnimations.push_back(settingText(element, "name"));
    });

    animationOffsets.clear();
    eachChild(root.first_node("TalkWindowOffset"), "Anim", [&](const Element& anim) {
        // Each animation gets a pair of offsets, plain and mirrored. Without "OffsetMirror" the
        // plain one serves for both: an offset of (10, -20) alone is stored as (10, -20) twice.
        const IPoint plain(anim.first_node("Offset"));
        const Element* mirror = anim.first_node("OffsetMirror");
        addFirst(animationOffsets, settingText(anim, "name"), std::make_pair(plain, mirror ? IPoint(mirror) : plain));
    });

    takeObjectOffsets.clear();
    eachChild(root.first_node("TakeObjectOffset"), "Offset", [&](const Element& offset) {
        takeObjectOffsets.push_back(IPoint(&offset));
    });

    const Element* dropPoints = root.first_node("DropPoints");
    broomDropPoints.clear();
    // The broom's points come in named groups, and changeDropPosition looks for the group
    // "RandomPoint". If "DropPoints" is missing, the null passed here means no group is read.
    eachChild(dropPoints ? dropPoints->first_node("Broom") : nullptr, "IPoint", [&](const Element& group) {
        addFirst(broomDropPoints, settingText(group, "name"), dropPointsOf(group));
    });
    otherDropPoints.clear();
    // The other drop points form one flat list without names, which walkToObjectBeforeAll searches
    // for the nearest.
    if (const Element* other = dropPoints ? dropPoints->first_node("Other") : nullptr)
        otherDropPoints = dropPointsOf(*other);

    // Finds a section inside "Behaviour" and gives null if either is missing; eachChild then
    // visits nothing, and the table just cleared stays empty.
    const auto section = [behaviour](const char* name) { return behaviour ? behaviour->first_node(name) : nullptr; };

    playPoints.clear();
    // inGarden must be set before the settings are read, since only the play points of the one
    // place are loaded. callDog and dropStick index this table by playPointIndex.
    eachChild(section(inGarden ? "PlayDogGarden" : "PlayDog"), "PointPlay",
              [&](const Element& point) { playPoints.push_back(readPlayPoint(point)); });

    stayPoints.clear();
    eachChild(section("StayPoint"), "IPoint", [&](const Element& point) { stayPoints.push_back(readStayPoint(point)); });

    activeTalks.clear();
    // The groups only arrange the file: their own names are not stored, and a phrase name must be
    // unique across all of them.
    eachChild(section("ActiveTalking"), nullptr, [&](const Element& group) {
        eachChild(&group, "Phrase", [&](const Element& phrase) {
            const std::string name = settingText(phrase, "namePhrase");
            // A repeated phrase is reported and skipped, so the first one stays. The return leaves
            // only the lambda for this phrase, and reading goes on with the next.
            if (activeTalks.count(name)) {
                ReportAssertionFailure("Assertion failed", "Velmer: such ActiveTalking phrase already exist: " + name,
                                       __FILE__, __LINE__);
                return;
            }
            activeTalks[name] = readTalkSteps(phrase);
        });
    });

    // Shared by the two sections below, which have the same layout: it gathers the text ids of
    // each phrase and leaves it to add how they are stored.
    const auto readTextLists = [&](const char* name, auto add) {
        eachChild(section(name), "Phrase", [&](const Element& phrase) {
            std::vector<std::string> ids;
            eachChild(&phrase, "Text", [&](const Element& text) { ids.push_back(settingText(text, "id")); });
            add(settingText(phrase, "idPhrase"), std::move(ids));
        });
    };
    talkPacks.clear();
    readTextLists("PackTalking", [&](const std::string& id, std::vector<std::string> ids) {
        addFirst(talkPacks, id, std::move(ids));
    });
    phraseSequences.clear();
    readTextLists("PackOrderTalking", [&](const std::string& id, std::vector<std::string> ids) {
        std::vector<PhraseEntry> entries;
        // Every entry starts with its flag false, so a new read also resets the flags. The ids
        // keep the file's order.
        for (std::string& textId : ids)
            entries.push_back(PhraseEntry{false, std::move(textId)});
        addFirst(phraseSequences, id, std::move(entries));
    });

    purchaseTalks.clear();
    // Phrases have no key here, so all are kept in the file's order, even if two are alike.
    eachChild(section("Talking"), "Phrase", [&](const Element& phrase) { purchaseTalks.push_back(readPurchaseTalk(phrase)); });

    talkWithDogPoints.clear();
    eachChild(section("TalkWithDog"), "IPoint",
              [&](const Element& point) { talkWithDogPoints.push_back(readTalkWithDogPoint(point)); });

    butterflyPoints.clear();
    eachChild(section("PlayButterfly"), "PointPlay", [&](const Element& point) {
        butterflyPoints.push_back(ButterflyPoint{IPoint(point.first_node("PosPeople")), settingInt(point, "arrowPeople")});
    });

    actionWeights.clear();
    eachChild(section("StateProbability"), "State", [&](const Element& state) {
        const float probability = settingFloat(state, "probability");
        // The probability is stored twice, as with the purchase talks, followed by the factor. A
        // state with probability 0.5 and no "onSelectMul" becomes 0.5, 0.5 and 0.1.
        addFirst(actionWeights, settingText(state, "name"),
                 ActionWeight{probability, probability, settingFloat(state, "onSelectMul", 0.1f)});
    });

    phrasePacks.clear();
    eachChild(section("PhrasePacks"), "Pack", [&](const Element& pack) {
        addFirst(phrasePacks, settingText(pack, "name"), ReadPhrasePack(pack));
    });

    CharacterSettings::readOutPurchasePoints(section("OutPurchasePoints"), outPurchasePoints);

    // A later point of a name replaces the earlier one.
    trainPoints.clear();
    eachChild(root.first_node("Train"), "IPoint", [&](const Element& point) {
        trainPoints[settingText(point, "name")] = settingDropPoint(&point);
    });
}
