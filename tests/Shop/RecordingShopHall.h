#pragma once
// Fakes of what the shop asks of the hall and the characters: each records the calls it gets as
// text ("AcceptMessage Buy 2", "MouseMove -1 -1", "StartDialog EndGame") and answers from fields the
// test sets.
#include "Shop/Shop.h"
#include "Shop/ShopDialogs.h"
#include "Shop/Shop.h"
#include "Shop/ShopGarden.h"
#include "Shop/ShopHall.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shoptest {

class RecordingShopHall : public ShopHall
{
public:
    bool MouseDown(const IPoint& p) override { return record("MouseDown", p), takesPress; }
    void MouseUp(const IPoint& p) override { record("MouseUp", p); }
    void MouseMove(const IPoint& p) override { record("MouseMove", p); }
    void MouseWheel(int amount) override { calls.push_back("MouseWheel " + std::to_string(amount)); }
    bool CanShopTakeInput() override { return canTakeInput; }
    int GetPurchaseState(int index) override { return stateOf(index); }
    int GetShownPurchaseState(int index) override
    {
        auto shown = shownStates.find(index);
        return shown != shownStates.end() ? shown->second : stateOf(index);
    }
    // -1 (no hall to ask) unless a test gives the purchase its looks.
    int GetLookCount(int index) override
    {
        auto looks = lookCounts.find(index);
        return looks != lookCounts.end() ? looks->second : -1;
    }
    int CountBoughtPurchases() override
    {
        int bought = 0;
        for (const auto& entry : purchaseStates)
            bought += entry.second > 0;
        return bought;
    }
    void FinishRain() override { calls.push_back("FinishRain"); }
    void PauseCharacters() override { calls.push_back("PauseCharacters"); }
    void ResumeCharacters() override { calls.push_back("ResumeCharacters"); }
    void DrawSnapshotObjects() override { calls.push_back("DrawSnapshotObjects"); }
    void AcceptMessage(const Message& m) override
    {
        calls.push_back("AcceptMessage " + m.getPublisher() + (m.getData().empty() ? "" : " " + m.getData()));
        messages.push_back(m);
    }
    Message QueryState(const Message& question) override
    {
        calls.push_back("QueryState " + question.getPublisher());
        auto answer = answers.find(question.getPublisher());
        return answer != answers.end() ? answer->second : Message();
    }

    int stateOf(int index) const
    {
        auto state = purchaseStates.find(index);
        return state != purchaseStates.end() ? state->second : 0;
    }

    std::vector<std::string> calls;
    // The messages themselves, with their variables.
    std::vector<Message> messages;
    bool takesPress = false;
    bool canTakeInput = true;
    std::map<int, int> purchaseStates;
    std::map<int, int> shownStates;
    std::map<int, int> lookCounts;
    std::map<std::string, Message> answers;

private:
    void record(const char* what, const IPoint& p)
    {
        calls.push_back(std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
};

class RecordingShopGarden : public ShopGarden
{
public:
    void MouseDown(const IPoint& p) override { record("MouseDown", p); }
    void MouseUp(const IPoint& p) override { record("MouseUp", p); }
    void MouseMove(const IPoint& p) override { record("MouseMove", p); }
    void AcceptMessage(const Message& m) override { calls.push_back("AcceptMessage " + m.getPublisher()); }

    std::vector<std::string> calls;

private:
    void record(const char* what, const IPoint& p)
    {
        calls.push_back(std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
};

class RecordingShopButler : public ShopButler
{
public:
    bool Exists() override { return exists; }
    void AcceptMessage(const Message& m) override
    {
        calls.push_back("AcceptMessage " + m.getPublisher());
        if (answer)
            answer(m);
    }
    IPoint GetPosition() override { return position; }
    void Wait(float seconds) override { calls.push_back("Wait " + std::to_string(seconds)); }
    bool StartPhoneDialog(const std::string& name, float wait, bool placeAtRandom) override
    {
        calls.push_back("StartPhoneDialog " + name + " " + std::to_string(wait) + (placeAtRandom ? " random" : ""));
        if (name == unknownCall)
            return false;
        if (callStarts)
            callStarts();
        return true;
    }

    std::vector<std::string> calls;
    bool exists = true;
    // A call that "PhoneDialog.xml" lacks: StartPhoneDialog makes no call.
    std::string unknownCall;
    IPoint position;
    // What the butler does with a message at once, as the real one reports a cut call's end.
    std::function<void(const Message&)> answer;
    // What the butler does as a call starts, as the real one marks that calls have come.
    std::function<void()> callStarts;
};

// The calls of every dialogue list made by one factory, in order, prefixed with the file loaded.
class RecordingShopDialogs : public ShopDialogs
{
public:
    explicit RecordingShopDialogs(std::vector<std::string>& calls) : calls(calls) {}

    void Load(GUI::Widget*, const std::string& newFile) override
    {
        file = newFile;
        calls.push_back(file + " Load");
    }
    void StartDialog(const std::string& name, const std::string& endFunction, int shadeAlpha) override
    {
        active = true;
        calls.push_back(file + " StartDialog " + name + (endFunction.empty() ? "" : " " + endFunction) + " "
                        + std::to_string(shadeAlpha));
    }
    void ResetDialog() override
    {
        active = false;
        calls.push_back(file + " ResetDialog");
    }
    bool IsActive() const override { return active; }
    void Update(float) override {}
    void Draw() override { calls.push_back(file + " Draw"); }
    void MouseMove(const IPoint&) override {}
    void MouseDown(const IPoint&) override { calls.push_back(file + " MouseDown"); }

    std::vector<std::string>& calls;
    std::string file;
    bool active = false;
};

// The shop's services as fakes; dialogueCalls collects the calls of both dialogue lists.
struct RecordingShopServices
{
    RecordingShopHall hall;
    RecordingShopButler butler;
    RecordingShopGarden garden;
    std::vector<std::string> dialogueCalls;
    std::vector<RecordingShopDialogs*> dialogs;

    ShopServices services()
    {
        ShopServices made;
        made.hall = &hall;
        made.butler = &butler;
        made.garden = &garden;
        made.makeDialogs = [this]() {
            auto list = std::make_unique<RecordingShopDialogs>(dialogueCalls);
            dialogs.push_back(list.get());
            return list;
        };
        return made;
    }
};

} // namespace shoptest
