#pragma once
// Shared by the tests of the engine's widgets: a recording render device, the drawn cursor, a
// clean message queue and mouse state, recorded widget sounds, textures of a given size declared
// under an id, and widgets made from the text of their layer-file element.
#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "GUI/WidgetSound.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"
#include "Support/FileTestSupport.h"
#include "Support/TextureTestSupport.h"
#include "Xml/TinyXml.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace widgettest {

// "publisher data", with " #n" for a non-zero integer and " ->layer" for a target layer.
inline std::string describe(const Message& m)
{
    std::string text = m.getPublisher() + " " + m.getData();
    if (m.getIntegerParam() != 0)
        text += " #" + std::to_string(m.getIntegerParam());
    if (!m.getTargetLayer().empty())
        text += " ->" + m.getTargetLayer();
    return text;
}

// Takes every message put since the last call.
inline std::vector<std::string> takeMessages()
{
    std::vector<std::string> taken;
    while (Core::MessageManagerImpl::hasMessages())
        taken.push_back(describe(Core::MessageManagerImpl::popMessage()));
    return taken;
}

// A picture of the given size declared under the id, uploaded, with a hit mask from its alpha
// (opaque everywhere unless alphaAt says otherwise). The files go to the working folder. An id
// keeps its first picture for the whole process: use each id with one picture.
inline Render::Texture* declareTexture(const std::string& id, int width, int height,
                                       const std::function<std::uint8_t(int, int)>& alphaAt = nullptr)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    if (!resources.hasTexture(id))
    {
        texturetest::writePicture(id + ".png", width, height, [](int, int) { return 0xC08040u; }, alphaAt);
        filetest::writeFile(id + ".xml", "<Resources><Textures group='WidgetTests'><texture id='" + id + "' path='"
                                             + id + ".png' alphaLimit='1'/></Textures></Resources>");
        resources.LoadResource(id + ".xml");
    }
    return resources.getTexture(id, true);
}

// The widget the factory makes from the element's text (engine types registered first).
template <class W>
std::unique_ptr<W> make(const std::string& elementText)
{
    GUI::RegisterEngineWidgetTypes();
    Xml::TiXmlDocument document;
    document.Parse(elementText.c_str());
    EXPECT_NE(document.RootElement(), nullptr) << elementText;
    GUI::Widget* made = GUI::WidgetFactory::Create(document.RootElement());
    W* typed = dynamic_cast<W*>(made);
    EXPECT_NE(typed, nullptr) << elementText;
    if (!typed)
        delete made;
    return std::unique_ptr<W>(typed);
}

class WidgetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDevice = Render::device;
        Render::device = &device;
        GUI::Widget::setCursor(&cursor);
        Core::InputState::reset();
        Core::MessageManagerImpl::ClearAll();
        GUI::setSamplePlayer([this](const std::string& id) { sounds.push_back(id); });
    }
    void TearDown() override
    {
        GUI::setSamplePlayer(nullptr);
        Core::MessageManagerImpl::ClearAll();
        Core::InputState::reset();
        GUI::Widget::setCursor(nullptr);
        Render::device = savedDevice;
    }

    // A press and a release at the same point.
    static void click(GUI::Widget& widget, const IPoint& at)
    {
        widget.MouseDown(at);
        widget.MouseUp(at);
    }

    filetest::TempWorkingFolder folder;
    Render::RecordingDevice device {800, 600, 800, 600, true};
    Render::RenderDeviceInterface* savedDevice = nullptr;
    Core::Cursor cursor;
    std::vector<std::string> sounds;
};

} // namespace widgettest
