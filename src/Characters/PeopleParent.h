#pragma once
// A walking character of an estate scene (the butler, the dog) as the rest of the game and the
// scripts drive it: its message handler, its action queue and the runner that plays it, its talk
// and the behaviours scripts start. The queue is a list of small actions (waits, walks, animations
// played a number of times); the front one is started once, advanced every frame and ended, and a
// dry queue asks the script logic for more. The scenes' characters derive from it and override
// what they do; the behaviours not built here are neutral: they log once (reportUnavailable) and do
// nothing, answering false. Scripts hold characters by reference; a character that its scene
// destroyed is an error in the script, not a crash (WeakLinked). A character is a scene object too:
// the scenes keep the butler and the dog in their object maps under the names "LittlePeople" and
// "Dog", update it every frame and draw it in two passes. A walk follows the found path (the
// walker, FollowPath) and the body is drawn from its animations by name and facing; the walk
// animations themselves are the butler's and the dog's. The character speaks through its talk queue:
// texts shown one after another in a bubble by the head, pauses and dream clouds (PeopleParentSpeech,
// PeopleParentBubble, PeopleParentDreamCloud).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Characters/CharacterAction.h"
#include "Characters/CharacterAnimation.h"
#include "Characters/PersParent.h"
#include "Characters/PhrasePack.h"
#include "Characters/PurchaseTalk.h"
#include "Characters/TalkAction.h"
#include "Characters/TalkItem.h"
#include "Core/App/Message.h"
#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"
#include "Lua/Binding.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "math/SplinePath.h"

namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}
class TText;
class TiXmlElement;

class PeopleParent : public GardenObject, public PersParent, public Lua::WeakLinked
{
public:
    using Action = CharacterAction;

    struct PhraseEntry
    {
        bool used = false;
        std::string textId;
    };
    // An object the character carries (the settings' "PeopleObjects"): where it lies, its facing and
    // the scene object that shows it (bound by the scene). The projections and offsets are kept
    // with the record for the drawing of the carried object.
    struct CarriedObject
    {
        std::vector<Render::Texture*> textures;
        std::vector<std::vector<FPoint>> walkOffsets;
        std::vector<FPoint> stayOffsets;
        IPoint point;
        int direction = 0;
        // The scene object, bound by the scene; null until then (nothing is moved).
        GardenObject* object = nullptr;
    };
    // One pose of a long idle, played after the chosen one: forwards or backwards.
    struct IdleStep
    {
        std::string animation;
        bool reversed = false;
    };
    struct NewPurchase
    {
        int kind = 20;
        bool design = false;
    };
    struct OutPurchasePoint
    {
        int x = 0;
        int y = 0;
        int direction = 0;
    };
    // A random action's weight: it drops when chosen and recovers up to the file's.
    struct ActionWeight
    {
        float weight = 0.0f;
        float baseWeight = 0.0f;
        float onSelectMul = 0.1f;
    };
    using AnimationMap = std::map<std::string, std::shared_ptr<CharacterAnimation>>;

    explicit PeopleParent(std::string name, int personNumber = 0, bool inGarden = true);
    PeopleParent(const rapidxml::xml_node<char>& node, std::string name, int personNumber, bool inGarden);
    ~PeopleParent() override;

    // --- Scene object, in the base's slot order ---------------------------------------------------
    // Behind-effects, the body (not at y 700 or above) and the front effects, at the position.
    void Draw() override;
    // After every object of the scene: the overlay effects, the speech bubble, the dream cloud.
    void DrawOverlay() override;
    // Fade, clocks, bubble and cloud, path following, the action runner, the talk queue, the
    // dialogue cut, the door depth.
    void Update(float dt) override;
    // A character takes no press through its children.
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    void MouseUp(const IPoint& pos) override;
    // The point lies in GetRect, far edges included.
    bool HitTest(const IPoint& pos) override;
    // 100 x 100 from the truncated position.
    IRect GetRect() override;
    void AcceptMessage(const Message& message) override;
    // The scene object's attributes with the type "littlePeople".
    void WriteXml(TiXmlElement* element) override;

    // --- The path-map part --------------------------------------------------------------------------
    // Ends the running behaviour either way; turning it on, the character idles in a 100 s wait.
    void SetEditMode(bool on) override;

    // --- The character's own operations, in their slot order --------------------------------------
    virtual void DrawAlternateAnimation();
    virtual std::string GetState();
    // Ends the running behaviour at once; the base has none.
    virtual void FastFinishCurrentBehaviour(bool now);
    // dialogState 0, then a fast finish.
    virtual void StopBehaviour();
    virtual void AddIdleAction(int count);
    // Picks the next stay animation for the time left; the base only ends a reversed play.
    virtual void ChooseIdleAnimation(float remainingTime);
    virtual void AddWalkAction(const IPoint& point, int direction, float speed);
    virtual void AddWalkToObjectAction(const std::string& object, const std::string& place, int direction,
                                       float speed);
    virtual void AddTakeAction(const std::string& object);
    virtual void AddDropActionInPoint(const std::string& object, const std::string& point, float value);
    virtual void AddDropAction(const std::string& object);
    // The walk animation's frame from the distance walked in a direction.
    virtual void SetWalkAnimation(int direction, float distance);
    virtual void DrawWalkAnimation(int direction);
    // An action ending while a text is still on screen: a talking pose or a wait for the text follows.
    virtual void ContinueWhileTalking();
    virtual void UpdateAction(float dt);
    virtual void StartNextAction();
    virtual void OnActionFinished(const std::string& animation);
    // In the door zone the depth follows x, so the character slips behind the door frame; past
    // x 670 a text it shows is cut. Leaving, the standing depth comes back.
    virtual void UpdateDoorDepth();
    // Asks the scripts for the next behaviour when the queue is dry; the queue's length.
    virtual int RunLogic();
    // Walks out of view through the point above the scene.
    virtual void WalkOffScene();

    // --- Messages and state -----------------------------------------------------------------------
    virtual FPoint GetPosition() const;
    virtual bool InMainMenu();

    // --- Behaviours and the action queue ----------------------------------------------------------
    // Puts the character down at a point, out of any pose, with an empty queue.
    virtual void SetPosition(const IPoint& point);
    virtual void AddAnimByCountAction(const std::string& animation, float timeScale, int count, bool mirrored);
    virtual void AddReversedAnimByCountAction(const std::string& animation, float timeScale, int count,
                                              bool mirrored);
    // time -1: until released; direction 1 or more turns the character first; waitText waits for the
    // current text instead of the time.
    virtual void AddWaitAction(float time, int direction, bool mirrored, bool waitText, float timeScale);
    virtual void AddShowDreamAction(const std::string& picture, bool needAction);
    virtual void RunRandomAction(bool silently);
    // The weighted draw behind RunRandomAction for r in [0, 1): the chosen name ("RandomWalking"
    // when none), with the weights dropped and recovered and lastRandomAction set.
    std::string DrawRandomAction(float r);
    virtual bool RunTalkingAboutPurchase(const std::string& talkType);
    virtual void WaitText();
    virtual void WaitOtherPerson();
    // Starts the comment on the newest purchase: true when the scripts were asked to talk about it.
    virtual bool RunNewAction();
    virtual void RunGoInHouse(const std::string& text, float time);
    virtual void SetTutorial(const std::string& name, bool finishFirst);
    virtual void ResetTutorial(const std::string& name);

    // --- What the speech, the path map and the drawing supply --------------------------------------
    // False while a text holds the character (the runner then continues the pose while talking).
    virtual bool CanProceedWhileTalking();
    // The path search of PersParent.
    virtual void FindPath(const IPoint& from, const IPoint& to);
    // Moves the character along pathPoints by the frame time: speed factor eased towards the
    // walk's, one point passed at most, corners cut along a 0.07 s blend on each side; ends the
    // walk (walking false) on the last point.
    virtual void FollowPath(float dt);
    // The bubble's and the dream cloud's steps of the frame, and the talk queue's countdown.
    virtual void UpdateBubble(float dt);
    virtual void UpdateDreamCloud(float dt);
    virtual void UpdateTalkQueue(float dt);
    // The body standing or playing an animation (the old pose fading out while stayBlend runs),
    // and walking (two directions cross-faded near a corner); drawn at the body's place.
    virtual void DrawStayAnimation();
    virtual void DrawWalking();
    virtual void DrawBubble();
    virtual void DrawDreamCloud();
    // Whether the program runs as a screensaver (purchases are commented in every mode then).
    virtual bool RunsAsScreensaver();
    // Calls the global script function with the purchase name.
    virtual void TalkAboutPurchase(const std::string& function, const std::string& purchase);
    // The step after a dialogue ends for the character: the cut without hurrying the kept action.
    virtual void LeaveDialog();
    // The dialogue trees ended the character's action: the cut, its "FinishDialogAction" end
    // messages dropped, and the next talk held on the current action.
    void EndDialogAction();
    // Tells the hall's dialogue trees that a text of the character started.
    void NotifyDialogState();
    // The global script function with one string argument, under the script lock; an error is
    // logged and never reaches the caller.
    void CallLuaFunctionWithCString(const char* function, const char* argument);
    // The record of a carried object; a name without one gets a new empty record (logged once).
    CarriedObject& carriedObject(const std::string& objectName);
    // Sets currentAnimation (and `mirrored`) to the base name's animation for the facing direction:
    // 5 to 7 drawn as mirrored 3 to 1 when they have no animation; a held object other than "Box"
    // forbids mirroring where an own animation exists.
    virtual void SetDirectionalAnimation(const std::string& base);
    // An existing animation of the base for the direction: the direction, then those below it, then
    // those above; the default stay base (reported) when the base has none at all.
    std::string FindAnimationName(const std::string& base, int direction);
    // The mirror flag an animation of that name is drawn with.
    bool IsInvertedMirror(const std::string& animationName) const;
    // Where the body's frames are drawn, by the person (the butler's, the dog's).
    IPoint PersonDrawOffset(const std::string& animationName, bool mirror);
    // The names of the "ContinueAnim", "IdleAnim" and "TutorialAnim" children, in document order;
    // a child without a "name" is skipped.
    void ReadAnimationLists(const rapidxml::xml_node<char>& element);
    void FinishCurrentAction();

    // --- Queue surgery ----------------------------------------------------------------------------
    // The front action, then `action`, then the rest; an empty queue gets it appended.
    void InsertAfterCurrentAction(const Action& action);
    // Empties the queue from outside the runner (queueChanged set).
    void ClearQueue();
    void SaveQueue();
    void RestoreSavedQueue();
    // A wait ends at its animation's cycle end, an animation after the running play.
    void ReleaseCurrentAction();

    // --- Messages attached to queued actions (an empty queue gets a one-second wait first) -------
    // A "TalkText" naming an active talk rides as "ActiveTalkText"; one naming a talk pack or a
    // phrase sequence brings their texts.
    virtual void AddMessageToLastAction(const Message& message, float time);
    virtual void AddStartMessageToLastAction(const Message& message);
    virtual void AddEndMessageToLastAction(const Message& message);
    virtual void AddTextToFirstAction(const std::string& text);
    // The texts of the talk pack named by the request's data; delay 1000 puts them at the action's end.
    void AddTalkPackToLastAction(const ActionMessage& request);
    // The next unused text of the phrase sequence named by the request's data, then round again.
    void AddNextPhraseToLastAction(const ActionMessage& request);
    void AddTalkPackToFirstAction(const ActionMessage& request);

    // --- Talk -------------------------------------------------------------------------------------
    virtual void AddTalk(const Message& talk, float time);
    virtual void ClearTalkAction(float time);
    virtual void ClearAllText(float time);
    virtual void AddTalkText(const std::string& textId);
    virtual void AddTalkTextByTime(const std::string& textId, float time);
    virtual void AddTalkActionByTime(const std::string& textId, float time);

    // --- Built from the operations above ----------------------------------------------------------
    // The message ("TalkText", text) attached to the last queued action.
    void AddTalkWindowToLastAction(float time, const std::string& text);
    // A plain wait of that many seconds.
    void Wait(float time);
    // The character sends itself "ShowDreamCloud" with "time" 3 and the point.
    void ShowDreamCloud(const std::string& picture, const IPoint& point);

    // --- Speech: the talk queue, the dream clouds and the speech tables ---------------------------
    // One text item for the text, shown for its GetTextShowTime, the bubble above or below the head.
    void AddTalkItem(TText* text);
    void AddTalkItemBelow(TText* text);
    // A cloud item (a pause of that time when there is no picture); (0, 0): by the character.
    void AddDreamCloudItem(float time, Render::Texture* picture, int x, int y);
    // Opens the cloud for `time` seconds, unless the character keeps quiet.
    void StartDreamCloud(Render::Texture* picture, float time, int x, int y);
    // The cloud closes unless it is hidden or closing already.
    void HideDreamCloud();
    // Shows a queue item: a text opens the bubble, a cloud starts it, a pause shows nothing.
    void StartTalkItem(TalkItem& item);
    // Opens the bubble for `time` seconds beside the head, kept inside the scene; not while the
    // character keeps quiet or stands in the door.
    void ShowBubble(TText* text, float time);
    // Starts closing the bubble; a dialogue's last bubble sends the step's end at once.
    void HideBubble();
    // The nine-slice frame round an inner area with the bound texture: 15-unit corners.
    void DrawFrame(int innerWidth, int innerHeight);
    // The head point of an animation, plain or mirrored; (15, 85) for one without.
    IPoint BubbleAnchor(const std::string& animation, bool mirror) const;
    void StartActiveTalk(const std::string& name);
    // A character's turn in a dialogue: its active talk, else the script's "<person>_TalkActionById".
    void StartDialogTalk(const std::string& phrase);
    void DialogTalk(const std::string& phrase, bool finishDialogAction, bool finishDialog);
    // The "sound" child of the settings root: the click voice's sample prefix, count and pause.
    void ReadClickVoice(const rapidxml::xml_node<char>& root);
    // One time in three, and not within the pause of the last one: a click voice, unpanned.
    void PlayClickVoice();
    // The talk type's number; an unknown name is reported and gives 6 ("strange").
    static int GetTalkType(const std::string& name);
    // Attached with the delay to the front action's during messages.
    void AddTalkToCurrentAction(const Message& message, float delay);
    // Keeps only the current action for a dialogue turn, hurried, and ends the shown talk (unless a
    // text is closing after a cut already) and the dream cloud.
    virtual void CutToCurrentAction();

    // --- Small helpers ----------------------------------------------------------------------------
    bool InTutorial() const { return mode == 10; }
    void EnterDialog(bool enter);
    void SetDialogState(bool active);
    // Directions 5 to 7 are drawn as mirrored 3 to 1: the drawn direction, with `mirrored` set to suit.
    int SplitDirection(int direction);
    // The nearest out point of a purchase within 2000 units; the own place for an unknown purchase.
    OutPurchasePoint NearestOutPurchasePoint(const std::string& purchase);

    // --- Fields, in their fixed order -------------------------------------------------------------
    std::string tutorialName;
    // Set by the bubble; the next update keeps only the current action and sends its end messages.
    bool finishDialogNow = false;
    bool inDoorZone = false;
    std::string lastRandomAction;
    bool useAlternateAnimations = false;
    AnimationMap alternateAnimations;
    // The click voice: none while clickSampleVariants is 0.
    std::string clickSampleBase;
    int clickSampleVariants = 0;
    float clickSampleCooldown = 0.0f;
    float clickSamplePause = 0.0f;
    bool talkHoldActive = false;
    int talkHoldCount = 0;
    // 0 not in a dialogue, 1 active, 2 passive.
    int dialogState = 0;
    float standYBound = 0.0f;
    std::vector<std::string> continueAnimations;
    std::vector<std::string> idleAnimations;
    std::vector<std::string> tutorialAnimations;
    std::string personName;
    bool queueChanged = false;
    EffectsContainer overlayEffects;
    EffectsContainer frontEffects;
    EffectsContainer backEffects;
    std::map<std::string, std::vector<TalkAction>> activeTalks;
    float clock = 0.0f;
    AnimationMap walkAnimations;
    std::string heldObject;
    int currentDirection = 0;
    int nextDirection = -1;
    int previousDirection = -1;
    float speedFactor = 1.0f;
    float targetSpeedFactor = 1.0f;
    float segmentProgress = 0.0f;
    std::vector<float> walkStepLengths;
    std::vector<float> runStepLengths;
    std::vector<IdleStep> idleSequence;
    AnimationMap animations;
    std::vector<std::string> invertedMirrorAnimations;
    bool idleSequenceActive = false;
    std::string currentAnimation = "Neytral0";
    std::string defaultStayBase;
    float animationTime = 0.0f;
    float stayTimeScale = 1.0f;
    bool playReversed = false;
    bool mirrored = false;
    int standDirection = 0;
    std::string previousAnimation;
    float stayBlend = -1.0f;
    std::map<std::string, std::vector<std::string>> talkPacks;
    std::map<std::string, std::vector<PhraseEntry>> phraseSequences;
    // The bubble's anchor (the head) per animation: plain and mirrored.
    std::map<std::string, std::pair<IPoint, IPoint>> animationOffsets;
    PathPoint lastPassedPoint;
    // 0 standing, 1 animation, 2 walk, 3 run, 4 fast walk, 5 slow walk.
    int moveMode = 0;
    // The speech bubble: 0 shown, 1 hidden, 2 appearing, 3 disappearing. Its frame textures
    // ("#RamkaDialog", "#InRamkaDialog", "#RamkaDialog2") are the resource manager's; they are taken
    // with the bubble's drawing and its data, null until then.
    int bubbleState = 1;
    float bubbleTime = 0.0f;
    float bubbleDuration = 0.0f;
    TText* bubbleText = nullptr;
    bool bubbleOnRight = true;
    bool bubbleAbove = true;
    IPoint bubbleAnchor;
    Render::Texture* bubbleFrameTexture = nullptr;
    Render::Texture* bubbleFillTexture = nullptr;
    Render::Texture* bubbleTailTexture = nullptr;
    SplinePath<float> bubbleScaleCurve;
    // The dream cloud, in the bubble's four states; its pictures are the resource manager's.
    SplinePath<float> dreamScaleCurve;
    int dreamState = 1;
    float dreamTime = 0.0f;
    float dreamDuration = 0.0f;
    Render::Texture* dreamTexture = nullptr;
    IPoint dreamPosition;
    bool dreamAtPosition = false;
    Render::Texture* cloudSmallTexture = nullptr;
    Render::Texture* cloudMiddleTexture = nullptr;
    Render::Texture* cloudBigTexture = nullptr;
    bool windowLightOn = false;
    // The garden hands a window light on to every character: while this one forwards it, the echo
    // coming back is only noted (forwarding it again recursed until the stack ran out).
    bool forwardingWindowLight = false;
    bool chairPose = false;
    bool drumsPose = false;
    std::deque<Action> actions;
    std::deque<Action> savedActions;
    // A script's loop may ask for any number of actions (a count of 2147483647 walks would take
    // gigabytes and never end its frame): the queue holds this many, and a builder's loop stops
    // when it is full.
    static constexpr std::size_t kMostQueuedActions = 10000;
    bool queueFull() const { return actions.size() >= kMostQueuedActions; }
    IPoint lastWalkTarget = IPoint(400, 300);
    std::map<std::string, CarriedObject> carriedObjects;
    std::deque<TalkItem> talkQueue;
    // Shown for a text id that no text resource has: the manager's "NoSuchText", taken with the
    // speech and its data; null until then.
    TText* missingText = nullptr;
    std::map<std::string, ActionWeight> actionWeights;
    // 0 normal, 1 shopping, 3 main menu, 8 quest, 10 tutorial.
    int mode = 0;
    std::vector<NewPurchase> newPurchases;
    float quietTime = 0.0f;
    float timeSinceClick = 10000.0f;
    float timeSinceTalk = 2.0f;
    std::map<std::string, std::vector<OutPurchasePoint>> outPurchasePoints;
    // Set while a cut-short text is still on screen.
    bool textCut = false;
    std::map<std::string, PhrasePack> phrasePacks;
    std::vector<PurchaseTalk> purchaseTalks;

protected:
    // Calls the logic function; an empty queue afterwards gets a one-second wait (logged once).
    void callLogic(const std::string& function, const std::string* argument);
    void ensureQueued(const std::string& function);
    // Pushes an action to the back of the queue (a builder's last step); a full queue drops it.
    void appendAction(const Action& action);
    // The walk action in front: its target noted; once the walk is over, the direction it names
    // faced and the character set on whole units. True then (the action is done), false while walking.
    bool walkActionEnded();
    // Advances the current stay animation; true at a cycle end (also when it has no animation).
    bool advanceStayAnimation(float dt);
    // A frame's start for the front action: started if new, its due message sent. False when there is
    // nothing more to do this frame (no action left, or a new one took the front and just started).
    bool readyForFrontStep(float dt);
    // The front action's next message sent once its delay has run out. True when the frame's step
    // ends there: the queue emptied, or the handler put a new action in front, which starts now and
    // whose time begins next frame.
    bool sendDueMessageOfFront(float dt);

private:
    // What both constructors set beyond the scene object and the path-map part.
    void setUp();
    // The base handler's rows, in groups; true when a row of the group handled the message.
    bool acceptObjectMessage(const Message& message);
    bool acceptForwardedMessage(const Message& message);
    bool acceptTalkAndQueueMessage(const Message& message);
    void takeObject(const std::string& objectName);
    void skipCurrentPhrase();
    void walkToObjectFirst(const std::string& objectName);
    void dropHeldObject();
    std::string screensaverFunction() const;
    // Keeps only the front action of the queue for a dialogue cut (see CutToCurrentAction).
    void cutQueueToFront(bool hurry, bool endDialogAction);
    // Sends the messages one by one to AcceptMessage; the list is moved out first so a handler may
    // change the queue (and the action) freely.
    void sendAll(std::deque<ActionMessage> messages);
    void sendStartMessagesOfFront();
    void startStay(Action& action);
    void startWalk(Action& action);
    void startAnimation(Action& action);
    void checkTimeScale(float timeScale);
    void takeDirectionFromAnimationName();
    void updateWait(float dt);
    void updateWalk();
    void updateAnimation(float dt);
    // A tutorial gesture other than the one playing, next in the queue.
    void insertOtherTutorialGesture(int playing);
    Action& lastActionOrNewWait();
    // A "TalkText" naming a talk pack or a phrase sequence attached as such; false for anything else.
    bool attachSpeechRequest(const ActionMessage& request);
    // The text ids of a talk pack; none for an unknown name.
    const std::vector<std::string>& talkPackTexts(const std::string& packName) const;
    Action& firstActionOrNewWait();
    // The steps of an active talk (its texts through AddTalk) or of a purchase talk, queued.
    void queueTalkActions(const std::vector<TalkAction>& steps, bool activeForm);
    // The text of an id; a missing one is reported and gives null.
    TText* speechText(const std::string& textId);
    void appendWait(float time, int direction, bool mirror, bool waitText, float timeScale);
    void appendAnimation(const std::string& animation, float timeScale, int count, bool mirror, bool reversed);
    // Bumped on every change of the queue's front; a runner step that sent messages compares it.
    unsigned long long queueGeneration = 0;
    // Set once the queue's filling is logged; cleared when it takes an action while empty.
    bool queueFullLogged = false;
    void frontChanged() { ++queueGeneration; }
};

// A character reference that reads as null once the character is gone.
template <class T>
class CharacterRef
{
public:
    CharacterRef() = default;
    CharacterRef(T* character) : object(character), life(character ? character->lifeLink() : std::weak_ptr<void>()) {}
    T* get() const { return life.expired() ? nullptr : object; }

private:
    T* object = nullptr;
    std::weak_ptr<void> life;
};
