#pragma once
// The test figure: a character with the base's own walker and drawing, drawn as the butler
// ("Velmer") is placed, with stay animations "Neytral0".."Neytral4" and walk animations
// "Walk0".."Walk4" (5 to 7 drawn as mirrored 3 to 1). Its animations are given by the test: fakes
// for the drawing logic, the engine's streaming animations for the drawn pixels. It records the
// walk animation it was asked for, what its walk drawing drew (direction and alpha), the messages
// it sends itself and the texts cut in the door.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Characters/PeopleParent.h"
#include "Render/ColorStack.h"

class WalkingFigure : public PeopleParent
{
public:
    struct Drawn
    {
        int direction;
        int alpha;
        bool operator==(const Drawn& other) const { return direction == other.direction && alpha == other.alpha; }
    };

    explicit WalkingFigure(bool inGarden = true) : PeopleParent("LittlePeople", 1, inGarden)
    {
        personName = "Velmer";
        defaultStayBase = "Neytral";
        currentAnimation = "Neytral0";
    }

    // No script logic: a dry queue stays empty.
    int RunLogic() override { return static_cast<int>(actions.size()); }

    // Makes the ten animations with the factory (given the name).
    void MakeAnimations(const std::function<std::shared_ptr<CharacterAnimation>(const std::string&)>& make)
    {
        for (int d = 0; d <= 4; ++d) {
            animations["Neytral" + std::to_string(d)] = make("Neytral" + std::to_string(d));
            walkAnimations["Walk" + std::to_string(d)] = make("Walk" + std::to_string(d));
        }
    }

    // The walk animation of the drawn direction plays on by the time the distance takes at 75
    // units a second.
    void SetWalkAnimation(int direction, float distance) override
    {
        walkCalls.push_back(direction);
        if (CharacterAnimation* walk = walkOf(direction))
            walk->Advance(distance / 75.0f);
    }

    void DrawWalkAnimation(int direction) override
    {
        drawnWalks.push_back({direction, Render::currentStackColor().alpha});
        CharacterAnimation* walk = walkOf(direction);
        if (!walk)
            return;
        walk->SetMirrored(direction > 4);
        walk->Draw(PersonDrawOffset("Walk", direction > 4));
    }

    void AcceptMessage(const Message& message) override { received.push_back(message.getPublisher()); }
    void ClearTalkAction(float time) override { cutTexts.push_back(time); }
    void FastFinishCurrentBehaviour(bool) override { ClearQueue(); }

    // Frames of dt until the clock has advanced by `seconds`.
    void Run(float seconds, float dt = 0.01f)
    {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Update(dt);
    }

    std::vector<int> walkCalls;
    std::vector<Drawn> drawnWalks;
    std::vector<std::string> received;
    std::vector<float> cutTexts;

private:
    CharacterAnimation* walkOf(int direction)
    {
        const int drawn = direction > 4 ? 8 - direction : direction;
        const auto found = walkAnimations.find("Walk" + std::to_string(drawn));
        return found == walkAnimations.end() ? nullptr : found->second.get();
    }
};
