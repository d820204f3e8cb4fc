#pragma once
// The dog of the tests: every pose and walk set of its settings as a fake animation, standing at
// (400, 300) on an open hall map, with a hall that records what reaches it (and hands messages
// back to the characters it is given, as the real hall hands what it does not know to its
// objects), the sounds it plays, and the messages that reach the character's own handler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Characters/CharacterHall.h"
#include "Characters/Dog.h"
#include "Estate/SceneSounds.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "ButlerPlan.h"
#include "FakeAnimation.h"
#include "Support/FileTestSupport.h"
#include "PathMapFixture.h"
#include "RecordingSceneSounds.h"
#include "math/Random.h"

namespace dogtest {

inline const std::vector<std::string>& poses()
{
    static const std::vector<std::string> names = {
        "Dog_Sit",       "Dog_SitTail",    "Dog_ToSit",     "Dog_Sitting",      "Dog_ToScratch", "Dog_Scratch",
        "Dog_ToSleep",   "Dog_Sleep",      "Dog_SleepStand", "Dog_ToEat",       "Dog_Eat",       "Dog_Shake",
        "Dog_ToPlay",    "Dog_Play",       "Dog_PlayToRun", "Dog_TakePalka",    "Dog_TakePalkaUp", "Dog_SitPalka",
        "Dog_SittingPalka", "Dog_ToDig",   "Dog_Dig",       "Dog_FromDig",      "Dog_ToTail",    "Dog_Tail",
        "Dog_FromTail"};
    return names;
}

class DogTestHall : public CharacterHall
{
public:
    int GetPurchaseState(int) const override { return 0; }
    void AcceptMessage(const Message& message) override
    {
        received.push_back(message.getPublisher() + (message.getData().empty() ? "" : "/" + message.getData()));
        for (GardenObject* character : passBackTo)
            character->AcceptMessage(message);
    }
    bool HasBone() const override { return bone; }
    void PauseBone() override { ++bonePauses; }

    std::vector<std::string> received;
    std::vector<GardenObject*> passBackTo;
    bool bone = false;
    int bonePauses = 0;
};

using DogSounds = RecordingSceneSounds;

struct TestDog : Dog
{
    explicit TestDog(bool inGarden = false) : Dog("Dog", inGarden)
    {
        for (const std::string& pose : poses())
            for (int d = 0; d <= 4; ++d)
                animations[pose + std::to_string(d)] = std::make_shared<FakeAnimation>(1.0f);
        for (const char* set : {"Dog_Walk", "Dog_Run", "Dog_WalkWithPalka"})
            for (int d = 0; d <= 4; ++d)
                walkAnimations[set + std::to_string(d)] = std::make_shared<FakeAnimation>(1.0f);
        walkStepLengths = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
        runStepLengths = {10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
        x = 400.0f;
        y = 300.0f;
        standDirection = 1;
        actions.clear();
    }
    void AcceptCharacterMessage(const Message& message) override
    {
        toCharacter.push_back(message.getPublisher());
        Dog::AcceptCharacterMessage(message);
    }
    FakeAnimation& fake(const std::string& name) { return static_cast<FakeAnimation&>(*animations.at(name)); }

    std::vector<std::string> toCharacter;
};

// The queue as plan rows (see ButlerPlan), runs written "run".
inline std::vector<std::string> plan(const std::deque<CharacterAction>& queue)
{
    std::vector<std::string> rows;
    for (const CharacterAction& action : queue) {
        std::string row = ButlerPlan::row(action);
        if (action.kind == CharacterAction::ActionRun)
            row.replace(0, 4, "run");
        rows.push_back(row);
    }
    return rows;
}

inline void expectPlan(const std::deque<CharacterAction>& queue, const std::vector<std::string>& patterns,
                       const std::string& label)
{
    const std::vector<std::string> got = plan(queue);
    std::string all;
    for (const std::string& r : got)
        all += "\n  " + r;
    ASSERT_EQ(got.size(), patterns.size()) << label << all;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(std::regex_match(got[i], std::regex(patterns[i]))) << label << " row " << i << ": " << got[i] << all;
}

class DogTest : public pathtest::PathMapTest
{
protected:
    DogTest()
    {
        // 100 x 100 open cells round the dog's place.
        writeHall(std::vector<std::string>(100, std::string(100, '.')));
        writeGarden(std::vector<std::string>(100, std::string(100, '.')));
        setCharacterHall(&hall);
        setSceneSoundSource(&sounds);
        gameInfo.setGlobalBool("DevMode", false);
        math::srand(3);
    }
    ~DogTest() override
    {
        setSceneSoundSource(nullptr);
        ScriptCharacters::reset();
        gameInfo.setGlobalBool("DevMode", false);
    }

    filetest::LogCapture log{folder.path() / "log.htm"};
    DogTestHall hall;
    DogSounds sounds;
};

} // namespace dogtest
