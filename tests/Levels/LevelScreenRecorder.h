#pragma once
// The layer "ISpyField" with a widget "ISpyField" that records the messages the level's parts send
// to the level screen ("end level", "AddISpyMoney" with its "money").
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leveltest {

class LevelScreenRecorder : public GUI::Widget
{
public:
    explicit LevelScreenRecorder(const std::string& name, const TiXmlElement* element = nullptr)
        : GUI::Widget(name, element)
    {
    }
    void AcceptMessage(const Message& message) override
    {
        received.push_back(message.getPublisher());
        if (message.getPublisher() == "AddISpyMoney")
        {
            VariableSet values = message.getVariables();
            money.push_back(values.getInt("money"));
        }
    }

    std::vector<std::string> received;
    std::vector<int> money;
};

// Loads the layer from a file written into the working folder; GUIManager::clear removes it.
inline LevelScreenRecorder& installLevelScreenRecorder()
{
    GUI::WidgetFactory::RegisterWidgetType("LevelScreenRecorder",
                                           GUI::WidgetFactory::creatorOf<LevelScreenRecorder>());
    filetest::writeFile("recorder_layers.xml", "<Layers><Layer name='ISpyField'><Controls>"
                                               "<LevelScreenRecorder name='ISpyField'/></Controls></Layer></Layers>");
    Core::GUIManager::LoadLayers("recorder_layers.xml");
    auto* recorder =
        dynamic_cast<LevelScreenRecorder*>(Core::GUIManager::getLayer("ISpyField")->getWidget("ISpyField"));
    EXPECT_NE(recorder, nullptr);
    return *recorder;
}

} // namespace leveltest
