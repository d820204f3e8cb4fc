#pragma once
// A character for the runner's tests: it records every message it sends itself with the clock time
// at which it arrived, fills its queue from a test-given script logic, and ends behaviours as the
// butler and the dog do (the queue is emptied).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Characters/PeopleParent.h"
#include "FakeAnimation.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Matrix4.h"

class TestCharacter : public PeopleParent
{
public:
    struct Received
    {
        std::string publisher;
        std::string data;
        float at;
        // "publisher/data", or the publisher alone for empty data.
        std::string text() const { return publisher + (data.empty() ? "" : "/" + data); }
    };

    TestCharacter() : PeopleParent("LittlePeople", 1, true)
    {
        defaultStayBase = "Neytral";
        currentAnimation = "Neytral0";
    }

    void AcceptMessage(const Message& message) override
    {
        received.push_back({message.getPublisher(), message.getData(), clock});
        if (onMessage)
            onMessage(message);
    }
    void FastFinishCurrentBehaviour(bool) override
    {
        if (!keepQueueOnFastFinish)
            ClearQueue();
    }
    int RunLogic() override
    {
        ++logicRuns;
        if (actions.empty() && logic)
            logic(*this);
        return static_cast<int>(actions.size());
    }
    bool CanProceedWhileTalking() override { return proceedWhileTalking; }
    void FindPath(const IPoint&, const IPoint& to) override
    {
        pathTarget = to;
        walking = true;
    }
    void TalkAboutPurchase(const std::string& function, const std::string& purchase) override
    {
        purchaseTalks.push_back(function + "(" + purchase + ")");
    }

    // The talk and drawing steps record themselves in `steps`, with the action at the front when
    // they ran (the runner's step records "action").
    void UpdateBubble(float) override
    {
        steps.push_back("bubble");
        if (onBubble)
            onBubble();
    }
    void UpdateDreamCloud(float) override { steps.push_back("cloud"); }
    void FollowPath(float) override { steps.push_back("path"); }
    void UpdateAction(float dt) override
    {
        steps.push_back("action");
        PeopleParent::UpdateAction(dt);
    }
    void UpdateTalkQueue(float) override { steps.push_back("talk"); }
    void UpdateDoorDepth() override { steps.push_back("door"); }
    void DrawStayAnimation() override
    {
        steps.push_back("stay");
        recordBody();
    }
    void DrawWalking() override
    {
        steps.push_back("walking");
        recordBody();
    }
    // Where and how opaque the body was drawn.
    void recordBody()
    {
        bodyAt = Render::device->GetWorldMatrix().getTranslation();
        bodyAlpha = Render::currentStackColor().alpha;
    }
    void DrawBubble() override { steps.push_back("bubble"); }
    void DrawDreamCloud() override { steps.push_back("cloud"); }

    // A looping stay or action animation of that cycle time under the name.
    FakeAnimation& AddAnimation(const std::string& animationName, float cycleTime)
    {
        auto animation = std::make_shared<FakeAnimation>(cycleTime);
        animations[animationName] = animation;
        return *animation;
    }

    // Runs frames of dt until the clock has advanced by `seconds`.
    void Run(float seconds, float dt = 0.01f)
    {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Update(dt);
    }

    std::vector<std::string> Publishers() const
    {
        std::vector<std::string> out;
        for (const Received& message : received)
            out.push_back(message.text());
        return out;
    }

    // The clock time at which a message ("publisher/data") arrived, -1 when it never did.
    float ArrivalOf(const std::string& text) const
    {
        for (const Received& message : received)
            if (message.text() == text)
                return message.at;
        return -1.0f;
    }

    std::vector<Received> received;
    std::vector<std::string> steps;
    math::Vector3 bodyAt;
    int bodyAlpha = -1;
    std::function<void(const Message&)> onMessage;
    std::function<void(TestCharacter&)> logic;
    // Runs in the bubble step of the frame.
    std::function<void()> onBubble;
    int logicRuns = 0;
    bool proceedWhileTalking = true;
    bool keepQueueOnFastFinish = false;
    IPoint pathTarget;
    std::vector<std::string> purchaseTalks;
};

// A text item of that time, as queued for a text on screen.
inline TalkItem textItem(float time)
{
    TalkItem item;
    item.kind = TalkItem::Text;
    item.time = time;
    return item;
}
