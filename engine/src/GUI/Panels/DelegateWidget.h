#pragma once
// "DelegateWidget": hands its drawing and mouse events, as messages, to another widget named in its
// XML, so that a screen gets drawing and input hooks without a widget type of its own:
//   <DelegateWidget name="..." layer="Target layer" widget="Target widget" messagePrefix="Hook"
//                   MouseDown="true" MouseUp="true" MouseMove="false" MouseDoubleClick="false"
//                   MouseWheel="false"/>
// Every frame the target gets prefix + "Draw"; a press asks QueryState(prefix + "MouseDown") and
// is taken when the answer's publisher is "true". Nothing is forwarded while a screen transition
// runs. The target is looked up once, at the first event; when it does not exist then (logged),
// nothing is forwarded.
#include "GUI/Widget.h"

namespace GUI {

class DelegateWidget : public Widget
{
public:
    DelegateWidget(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseWheel(int steps) override;

private:
    // The target, when no transition runs and it can be found.
    Widget* reachableTarget();
    void forward(bool enabled, const std::string& event, int parameter = 0);

    std::string targetLayer;
    std::string targetWidget;
    std::string messagePrefix;
    bool mouseDown = false;
    bool mouseUp = false;
    bool mouseMove = false;
    bool mouseDoubleClick = false;
    bool mouseWheel = false;
    Widget* target = nullptr;
    bool lookedUp = false;
};

} // namespace GUI
