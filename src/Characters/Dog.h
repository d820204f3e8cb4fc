#pragma once
// The estate's dog: a character of the garden and the hall that trots between random points of its
// path map, sits, scratches, wags its tail, sleeps in its kennel, plays, digs, eats the bone the
// hall puts down and fetches the butler's stick. Its settings file gives its walk step lengths, its
// animations, its tail points and where it waits while a purchase is shown (DogSettings.cpp). It is
// drawn without a speech bubble, its sleep cloud an effect in front of it (DogDrawing.cpp); its
// runner keeps a pose going with its own idle choice (DogIdle.cpp); messages and scripts start its
// behaviours, short plans of actions appended to its queue (DogMessages.cpp, DogBehaviours.cpp).
#include <string>
#include <vector>

#include "Characters/PeopleParent.h"
#include "math/IPoint.h"

class ParticleEffect;

class Dog : public PeopleParent
{
public:
    static constexpr const char* kSettingsFile = "Animal_Settings.xml";
    static constexpr int kPerson = 2;

    // The dog of a scene: person 2 on the garden's or the hall's path map. It becomes the current
    // dog and reads its settings.
    Dog(const rapidxml::xml_node<char>& node, std::string name, bool inGarden);
    // A dog without a scene element (tests, tools).
    explicit Dog(std::string name, bool inGarden = true);
    ~Dog() override;

    // --- Scene object -----------------------------------------------------------------------------
    // Behind-effects in scene coordinates, then the body at its place (walking or standing).
    void Draw() override;
    // The sleep cloud's effect and the dream cloud; the dog shows no speech bubble.
    void DrawOverlay() override;
    // Nothing while invisible; otherwise the clocks, the logic, the path, the runner, the sleep cloud.
    void Update(float dt) override;
    // A click on the dog: out of its behaviour and a reaction, or a turn of the dialogue it is in.
    // Never consumed.
    bool MouseDown(const IPoint& pos) override;
    // The hover box: 79 units wide and 49 high on its feet, not while it carries the stick nor
    // within 2 s of a click.
    void MouseMove(const IPoint& pos) override;
    void AcceptMessage(const Message& message) override;
    void WriteXml(TiXmlElement* element) override;

    // --- The character operations the dog does its own way ----------------------------------------
    // Cuts the running behaviour short and gets up from the pose it is in.
    void FastFinishCurrentBehaviour(bool full) override;
    void ChooseIdleAnimation(float remainingTime) override;
    void AddWalkAction(const IPoint& point, int direction, float speed) override;
    // Only the stick ("Palka") can be dropped.
    void AddDropAction(const std::string& object) override;
    void SetWalkAnimation(int direction, float distance) override;
    void DrawWalkAnimation(int direction) override;
    void UpdateAction(float dt) override;
    // The bone in the hall, the scripts, or random walks; quest mode asks only its quest logic.
    int RunLogic() override;

    // --- The dog's own ------------------------------------------------------------------------------
    // Reads "Animal_Settings.xml" into the tables; a missing file leaves them as they are.
    void LoadSettings();
    virtual void AddRunAction(const IPoint& point, int direction, float speed);
    // `count` walks to random points, each after the first followed by one or two idles.
    virtual void RunRandomWalking(int count);
    // In the hall: to the kennel, where it sleeps or sits a while. Nothing in the garden.
    virtual void GoInKennel(float time);
    // One random idle: sit, wag, scratch, the tail or play.
    void AddRandomIdle();
    // To the nearest tail point and round after its tail; nothing without tail points.
    void GoToTail();
    // The sound and the pose that answer a click.
    void ClickReaction();
    // A random usable point of the path map between min and max units from the centre (-1: the
    // dog's own coordinate). Gives up after kRingDrawLimit draws with the last usable point, or the
    // dog's own point when none was usable.
    IPoint RandomPointInRing(float minDistance, float maxDistance, float centreX, float centreY);

    // Where the dog waits for the butler to feed it, one drawn each time: on the floor of either
    // scene, in sight.
    static const std::vector<IPoint>& feedPlaces();

    // The walk set for the current state: "Dog_WalkWithPalka", "Dog_Run" or "Dog_Walk".
    std::string WalkSetName() const;

    static constexpr int kRingDrawLimit = 1000;

    // --- Fields, in their fixed order ---------------------------------------------------------------
    std::vector<IPoint> tailPoints;
    float clickTimer = 0.0f;
    IPoint playPoint;
    int playDirection = 0;
    bool carryingStick = false;
    // Owned by frontEffects; only compared once that has let it go.
    ParticleEffect* sleepEffect = nullptr;
    // The cells drawn by the last RandomPointInRing (the benchmark reads it).
    int lastRingDraws = 0;

protected:
    // Where a message none of the dog's rows knows goes: the character's own handler.
    virtual void AcceptCharacterMessage(const Message& message) { PeopleParent::AcceptMessage(message); }

private:
    void setUpDog();
    // The message groups in their order; true when the group knew the message.
    bool acceptPlayMessage(const Message& message);
    bool acceptBehaviourMessage(const Message& message);
    bool acceptShopMessage(const Message& message);
    bool acceptRelayMessage(const Message& message);
    // Steps of the plans: the stay animations played forwards or backwards a number of times.
    void play(const char* animation, int count, float timeScale = 1.0f);
    void playBackwards(const char* animation, int count);
    void addEndMessage(const char* name);
    // The sequences of the random idles and the click reaction (c as drawn there).
    void addIdleSequence(int choice);
    void startPlay(const Message& message);
    void goToStick(const Message& message);
    void takeStick();
    void goEat(const Message& message);
    void beginShopping(const std::string& purchase);
    // Passes a release message on to the hall; it never comes back to the dog while passed.
    void passToHall(const Message& message);
    void sendToHall(const Message& message);
    // The sleep cloud follows the sleeping pose.
    void updateSleepEffect();
    void updateDogWait(float dt);
    void updateDogWalk();
    void updateDogAnimation(float dt);
    // A reader's problem is logged once per text.
    void logProblemOnce(const std::string& text);
    std::vector<std::string> passingToHall;
    std::vector<std::string> loggedProblems;
};
