#pragma once
// Shared by the widget, layer and screen tests: a widget that records what reaches it, a handler
// that records the messages of its layer, and layers made from XML text.
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Lua/MessageFunc.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/TinyXml.h"

#include <memory>
#include <string>
#include <vector>

namespace screentest {

// What every probe widget and recording handler writes to, in order.
inline std::vector<std::string>& journal()
{
    static std::vector<std::string> entries;
    return entries;
}

class Probe : public GUI::Widget
{
public:
    using GUI::Widget::Widget;

    bool MouseDown(const IPoint& point) override
    {
        const bool taken = GUI::Widget::MouseDown(point);
        journal().push_back("down " + name + (taken ? " taken" : ""));
        return taken;
    }
    void MouseUp(const IPoint& point) override
    {
        journal().push_back("up " + name);
        GUI::Widget::MouseUp(point);
    }
    void MouseDoubleClick(const IPoint&) override { journal().push_back("double " + name); }
    void MouseWheel(int steps) override { journal().push_back("wheel " + name + " " + std::to_string(steps)); }
    void Update(float) override { journal().push_back("update " + name); }
    void Draw() override { journal().push_back("draw " + name); }
    void AcceptMessage(const Message& message) override
    {
        journal().push_back("message " + name + " " + message.getPublisher() + " " + message.getData());
    }

    IPoint lastMove;
    void MouseMove(const IPoint& point) override
    {
        lastMove = point;
        GUI::Widget::MouseMove(point);
    }
};

// Registers the probe as "Probe" (once per process; the first registration stays).
inline void registerProbe()
{
    GUI::WidgetFactory::RegisterWidgetType("Probe", GUI::WidgetFactory::creatorOf<Probe>());
}

class RecordingHandler : public MessageFunc
{
public:
    explicit RecordingHandler(std::string layerName) : layerName(std::move(layerName)) {}
    void operator()(const Message& message) override
    {
        journal().push_back(layerName + " got " + message.getPublisher() + " " + message.getData());
        if (onMessage)
            onMessage(message);
    }
    std::string layerName;
    std::function<void(const Message&)> onMessage;
};

// A layer made from the text of one "Layer" element.
inline std::unique_ptr<Layer> layerFromXml(const std::string& text)
{
    registerProbe();
    Xml::TiXmlDocument document;
    document.Parse(text.c_str());
    return std::make_unique<Layer>(document.RootElement());
}

// A named layer with a recording handler; transparent when asked.
inline std::unique_ptr<Layer> recordingLayer(const std::string& name, bool transparent = false,
                                             const std::string& controls = "")
{
    std::unique_ptr<Layer> layer = layerFromXml("<Layer name=\"" + name + "\" inputTransparent=\""
                                                + (transparent ? "true" : "false") + "\"><Controls>" + controls
                                                + "</Controls></Layer>");
    layer->setHandler(new RecordingHandler(name));
    return layer;
}

// The logical screen is 800 × 600 for the test's lifetime.
class LogicalScreen
{
public:
    LogicalScreen() : width(Render::logicalScreenWidth()), height(Render::logicalScreenHeight())
    {
        Render::setLogicalScreenSize(800, 600);
    }
    ~LogicalScreen() { Render::setLogicalScreenSize(width, height); }

private:
    int width;
    int height;
};

} // namespace screentest
