#pragma once
// The butler ("Velmer"): the character the scripts drive by named behaviours through the garden and
// the hall. His settings file gives his animations, his carried objects, his places and his talk
// (LittlePeopleSettings.cpp); he walks with his hands free, with the broom or with the umbrella
// (LittlePeopleDrawing.cpp), sounds his footsteps by the floor under him and his poses at their
// frames, and lowers the music while he plays the piano (LittlePeopleSounds.cpp); in developer mode
// his overlay reads out the path map under the mouse, his state and the memory in use
// (LittlePeopleOverlay.cpp). His behaviours queue fixed plans of small actions with messages
// (LittlePeopleBehaviours*.cpp); his idle choice keeps a pose going and he puts down what he carries
// (LittlePeopleIdle.cpp). The shop's phone calls ring, he answers and talks until the call's
// dialogue ends (LittlePeoplePhone.cpp).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Characters/DialogContainer.h"
#include "Characters/LittlePeopleRecords.h"
#include "Characters/PeopleParent.h"
#include "Core/App/VariableSet.h"

class LittlePeople : public PeopleParent
{
public:
    static constexpr const char* kSettingsFile = "Velmer_Settings.xml";

    // The butler of a scene: person 1 on its path map, in the garden or the hall. He becomes the
    // current butler and reads his settings.
    LittlePeople(const rapidxml::xml_node<char>& node, std::string name, bool inGarden);
    // A butler without a scene element (tests, tools).
    explicit LittlePeople(std::string name, bool inGarden = true);
    ~LittlePeople() override;

    // --- Scene object ---------------------------------------------------------------------------
    void Draw() override;
    void DrawOverlay() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& pos) override;
    void MouseUp(const IPoint& pos) override;
    // A press on him reaches the scripts ("VelmerOnClick") or his dialogue tree; a press beside
    // him skips the phrase he says. Never taken in quest mode.
    bool MouseDown(const IPoint& pos) override;
    // The estate's messages to the butler (LittlePeopleMessages.cpp); the rest reach the script hook
    // "Velmer_AcceptMessage" and then the character's own handler.
    void AcceptMessage(const Message& message) override;
    // Cuts the running behaviour short and makes him presentable: out of his pose, the held object
    // put down, the instruments faded (LittlePeopleInterruption.cpp).
    void FastFinishCurrentBehaviour(bool full) override;
    // The runner's start step; a parameter-set action calls its script function and ends at once.
    void StartNextAction() override;
    // The broom of the settings is the scene's "Broom"; the phone dialogues are loaded.
    void BindSceneObjects(SceneObjectMap& objects) override;
    // The standing depth is saved, not one the door zone lent him.
    void WriteXml(TiXmlElement* element) override;
    void DrawAlternateAnimation() override;
    void SetWalkAnimation(int direction, float distance) override;
    void DrawWalkAnimation(int direction) override;
    // Waits out a pending phone call a second at a time; otherwise asks the scripts. The queue's length.
    int RunLogic() override;

    // --- The butler's own -------------------------------------------------------------------------
    // Reads "Velmer_Settings.xml" (the language folder's first) into his tables; a missing or empty
    // file leaves them as they are.
    void LoadSettings();
    // The scenes hand him every press first (the phone dialogue's phrase advances).
    void OnSceneMouseDown(const IPoint& pos);
    // True in the main menu and while a phone dialogue runs: the scene ignores the press then.
    bool IsInPhoneDialog();
    // False while the alternate animations or the path-map editor keys are on.
    bool IsNotBusy();
    bool IsOtherDropPoint(int x, int y);
    // The neutral pose of a long wait: "ToNeytralOne"/"ToNeytralTwo" with a few held cycles queued
    // in the idle sequence (at most (time - 1) / 3), or the plain "Neytral".
    std::string ChooseLongIdle(float time);
    // In the middle of the hall he tells the player the news, then opens the paper and reads.
    virtual void RunReadNewspaper();

    // The walk set of the held object: "Walk", "WalkBroom", "ZontWalk"; empty for any other object.
    std::string WalkSetName() const;
    // The footstep's sample for the cell under him: "PeopleWalk" and the cell's sound number.
    std::string FootstepSample();

    virtual void AddParamAction(const VariableSet& parameters);
    virtual void PutInHouse(float time);
    // `count` random walks, saying the phrase (a text id) on the way when it is not empty; true.
    virtual bool RunRandomWalking(int count, const std::string& phrase);
    virtual void RunHelloPlayer(const std::string& stayPoint);
    virtual void RunPlayWithDog(bool flag, const std::string& place);
    // True when the behaviour was queued (the kennel bought and the first quest shown).
    virtual bool RunTalkWithDog(const std::string& point, const std::string& text);
    // For these six, a non-empty text is what the butler says during the behaviour.
    virtual bool RunFeedDog(const std::string& text);
    virtual void PlayButterfly(const std::string& text);
    virtual void RunPiano(const std::string& text);
    virtual void RunDrums(const std::string& text);
    virtual void RunRockingChair(const std::string& text);
    virtual void RunTalkPhone(const std::string& text);
    // Answers the phone for phoneDialogName; true.
    virtual bool RunPhoneDialog();
    // Requests the phone call `name` of "PhoneDialog.xml": after `wait` seconds he walks to the phone
    // and the dialogue runs. Placed at random, he first stands at one of seven fixed points. A name
    // the phone dialogues do not hold changes nothing.
    // False (logged) when "PhoneDialog.xml" has no such call: nothing is started.
    bool StartPhoneDialog(const std::string& name, float wait, bool placeAtRandom);
    // The phone-talk pose of an index 0 to 2; any other is reported and gives the empty name.
    std::string PhoneTalkName(int index);
    // The index of the point nearest to him (the first of equals); 0, reported, when none lies
    // nearer than about 3162 units.
    int NearestPointIndex(std::vector<DropPoint> points);
    // The tutorial gestures: `count` steps, never the same gesture twice in a row.
    void AddIdleAction(int count) override;
    // "Broom", "Zont" or "Unknown" while carrying, "Dialog", "Piano", else the behaviour's name.
    std::string GetState() override;
    // He owns no scene objects: every query gets the empty message.
    Message QueryState(const Message& message) override;
    // Keeps a pose going, turns a played transition into its pose, fidgets with what he carries.
    void ChooseIdleAnimation(float remainingTime) override;
    // "Zont" is put away where he stands; the broom is carried to the nearest broom drop point.
    void AddDropActionInPoint(const std::string& object, const std::string& point, float speed) override;
    // While above zero the butler shows no phrases; it counts down with the frame time.
    virtual void SetNotShowPhraseTime(float seconds);

    // --- Fields, in their fixed order -------------------------------------------------------------
    std::string behaviourName;
    std::map<std::string, std::vector<DropPoint>> broomDropPoints;
    std::vector<DropPoint> otherDropPoints;
    std::vector<TalkWithDogPoint> talkWithDogPoints;
    std::vector<ButterflyPoint> butterflyPoints;
    bool pathEditorKeys = false;
    std::vector<StayPoint> stayPoints;
    std::vector<PlayPoint> playPoints;
    int stickThrowsLeft = 0;
    int playPointIndex = 0;
    int lastPhoneTalkIndex = 0;
    bool stepSoundPlayed = false;
    // The piano's sample handle; while not 0 the music is lowered.
    int pianoSound = 0;
    int drumsSound = 0;
    float musicVolume = 1.0f;
    float clickPause = 5.0f;
    // Seconds until the phone dialogue starts; 0 for none.
    float phoneDelay = 0.0f;
    std::string phoneDialogName;
    std::string lastPhoneDialogName;
    // Made with the current hall as owner when the scene binds him.
    std::unique_ptr<DialogContainer> phoneDialogs;
    bool poseSoundPlayed = false;
    std::map<std::string, DropPoint> trainPoints;
    std::vector<IPoint> takeObjectOffsets;
    // The cells drawn for random-walk targets so far (the benchmark reads it).
    long long walkTargetDraws = 0;

private:
    void setUpButler();
    // The message groups in their order of recognition; true when the group knew the message.
    bool acceptSceneMessage(const Message& message);
    bool acceptPlayMessage(const Message& message);
    bool acceptBehaviourMessage(const Message& message);
    bool acceptPhoneMessage(const Message& message);
    bool acceptChoreMessage(const Message& message);
    bool acceptShoppingMessage(const Message& message);
    bool acceptTalkMessage(const Message& message);
    bool acceptPurchaseAndKeyMessage(const Message& message);
    // The hall's release messages: true when the name came back while he was passing it on.
    bool acceptReturningRelease(const Message& message);
    void forwardToHall(const Message& message);
    // To the garden in quest mode, else to the hall.
    void sendToPlayScene(const Message& message);
    void beginShopping(const std::string& purchase);
    void startMainMenuMode();
    void addNewPurchase(const std::string& purchase, bool design);
    void talkText(const Message& message);
    void talkPhrase(const std::string& packName);
    void showDreamCloud(const Message& message);
    void runHearts();
    void developerKey(const std::string& data);
    void callDog();
    void dropStick();
    void takeStick();
    void changeDropPosition(const std::string& data);
    void walkToObjectBeforeAll(const std::string& objectName);
    void hideBroom();
    void startClickAction(const Message& message);
    // The phone call's parts (LittlePeoplePhone.cpp).
    void startPhoneDialogue();
    void continuePhoneTalk();
    void stopTalkPhone();
    void resetPhoneDialog();
    void phoneDialogClick();
    void reloadPhoneDialogs();
    // Shift with "w" or "W" (typed), or Ctrl and Shift with the "W" key.
    static bool isPhoneReloadKey(int key);
    // A call sound panned by where he stands.
    void playCallSound(const std::string& sample);
    void leaveStayPose();
    void putDownHeldObject(const CharacterAction* front);
    // Release names being passed to the hall just now (the hall may pass them back to him).
    std::vector<std::string> forwardingToHall;
    // The nothing-to-do cases of malformed requests are logged once per name.
    std::vector<std::string> reportedNothingToDo;
    void logNothingToDo(const std::string& what);
    // The idle choice's parts: with an object in hand, in a known pose, and starting the chosen one.
    std::string heldObjectIdle();
    std::string poseIdle(float remainingTime, bool& reverse);
    void playIdle(const std::string& name, bool reverse);
    // The hall's state of a purchase kind; 0 without a hall.
    static int hallPurchase(int kind);
    // One random-walk target; false when none was accepted within the bound of draws.
    bool drawWalkTarget(const FPoint& from, IPoint& target);
    int drumBeat();
    int phoneTalkDraw(int first);
    // The footsteps while walking, the pose sounds otherwise.
    void UpdateAnimationSounds();
    void UpdateMusicVolume(float dt);
    void playPoseSound(const CharacterAnimation& animation);
    // The held-object stay pose (broom or umbrella).
    void DrawHeldObjectStay();
    void DrawDeveloperOverlay();
    // The default stay base's animation for the direction, in place of a missing one (reported) or
    // of the walk he just ended (not reported: the scripts' next pose replaces it).
    void drawDefaultStay(int direction, bool missing);
    // A name missing from its map is reported once per name (the first draw, the first walk).
    void reportMissingAnimation(const std::string& name);
    std::vector<std::string> reportedMissing;
};
