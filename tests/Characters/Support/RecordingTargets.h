#pragma once
// The hall, the garden and the shop as a character's messages reach them, recording each message as
// "hall:Publisher/data", "garden:..." or "shop:..." in arrival order. While it lives the hall and
// garden links are its own and the layer "Shop" holds its shop widget (made in a temporary working
// folder); afterwards the neutral hall and garden answer again and the layers are gone.
#include <memory>
#include <string>
#include <vector>

#include "Core/Screens/GUIManager.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shell/ScriptInterface/HallScriptLink.h"
#include "Support/FileTestSupport.h"

class RecordingTargets
{
public:
    RecordingTargets()
    {
        current() = this;
        setHallScriptLink(&hall);
        setGardenScriptLink(&garden);
        GUI::WidgetFactory::RegisterWidgetType("CharacterTestShop", GUI::WidgetFactory::creatorOf<Shop>());
        filetest::writeFile("shop.xml", "<Layers><Layer name=\"Shop\"><Controls><CharacterTestShop name=\"Shop\"/>"
                                        "</Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("shop.xml");
    }
    ~RecordingTargets()
    {
        setHallScriptLink(nullptr);
        setGardenScriptLink(nullptr);
        Core::GUIManager::clear();
        current() = nullptr;
    }
    RecordingTargets(const RecordingTargets&) = delete;
    RecordingTargets& operator=(const RecordingTargets&) = delete;

    // Every message so far; `clear` forgets them.
    const std::vector<std::string>& messages() const { return received; }
    void clear() { received.clear(); }

private:
    static void record(const char* target, const Message& message)
    {
        if (RecordingTargets* targets = current())
            targets->received.push_back(std::string(target) + ":" + message.getPublisher() +
                                        (message.getData().empty() ? "" : "/" + message.getData()));
    }
    static RecordingTargets*& current()
    {
        static RecordingTargets* instance = nullptr;
        return instance;
    }

    class Hall : public HallScriptLink
    {
    public:
        void AcceptMessage(const Message& message) override { record("hall", message); }
    };
    class Garden : public GardenScriptLink
    {
    public:
        void AcceptMessage(const Message& message) override { record("garden", message); }
    };
    class Shop : public GUI::Widget
    {
    public:
        using GUI::Widget::Widget;
        void AcceptMessage(const Message& message) override { record("shop", message); }
    };

    filetest::TempWorkingFolder folder;
    Hall hall;
    Garden garden;
    std::vector<std::string> received;
};
