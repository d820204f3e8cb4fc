#pragma once
// A developer overlay ("TestLayer" in layer files): in developer mode it prints the mouse position
// in logical units near the top-right corner, to place things on screen. It takes no input.
#include "GUI/Widget.h"

class TestLayer : public GUI::Widget
{
public:
    TestLayer(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint&) override { return false; }
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    void MouseWheel(int) override {}
    void Update(float) override {}
    void Draw() override;
};
