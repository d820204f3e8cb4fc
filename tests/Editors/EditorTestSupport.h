#pragma once
// Shared by the editor tests: the widget fixture with the editors' fonts (ASCII 6 units wide,
// Cyrillic 7, height 10, code page 1251), a widget that records what it is sent, and the
// hidden-object level's sounds recorded (the sound check asks them).
#include "Core/Util/LocaleSettings.h"
#include "Levels/LevelTestSupport.h"
#include "Render/Text/Font.h"
#include "Support/RichTextSupport.h"

#include <string>
#include <vector>

namespace editortest {

// Records "publisher data #n" of every message, with " value=…" when it carries "value".
class RecordingWidget : public GUI::Widget
{
public:
    explicit RecordingWidget(const std::string& name = "owner", const TiXmlElement* element = nullptr)
        : GUI::Widget(name, element)
    {
    }
    void AcceptMessage(const Message& message) override
    {
        std::string text = widgettest::describe(message);
        VariableSet values = message.getVariables();
        if (values.findName("value"))
            text += " value=" + values.getString("value");
        if (values.findName("press"))
            text += values.getBool("press") ? " press=true" : " press=false";
        received.push_back(text);
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(received);
        return taken;
    }
    std::vector<std::string> received;
};

// Sounds that play only when their id is in `playable`.
class CheckedSounds : public leveltest::RecordedSounds
{
public:
    bool CanPlaySample(const std::string& id) override
    {
        asked.push_back(id);
        for (const std::string& known : playable)
            if (known == id)
                return true;
        return false;
    }
    std::vector<std::string> playable;
    std::vector<std::string> asked;
};

class EditorTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        savedWidth = Render::logicalScreenWidth();
        savedHeight = Render::logicalScreenHeight();
        Render::setLogicalScreenSize(800, 600);
        richtext::makeMonoFont("EditorFont2", 6, 6, 10, 0, 7);
        for (const char* alias : {"EditorFont", "arial", "GardenTitle"})
            Render::AliasFont(alias, "EditorFont2");
        Core::LocaleSettings::setCodepage(1251);
        setLevelSounds(&sounds);
    }
    void TearDown() override
    {
        setLevelSounds(nullptr);
        Render::setLogicalScreenSize(savedWidth, savedHeight);
        WidgetFixture::TearDown();
    }

    static Message key(int code) { return Message("KeyPress", std::to_string(code)); }

    richtext::FontState fonts;
    CheckedSounds sounds;
    int savedWidth = 0;
    int savedHeight = 0;
};

} // namespace editortest
