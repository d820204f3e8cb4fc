/*
 * Ties the mouse to a wash cycle and turns the picture by the cycle's angle: MouseMove stores the
 * point, Update feeds it through HitTest into the cycle, and DrawPicture reads the angle.
 */
#include "SceneObjects/ISpyWashingMachine.h"

#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyWashingMachine::ISpyWashingMachine(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    settings.ampMax = sceneattr::number(attributes, "ampMax", 1.0f);
    settings.freqMax = sceneattr::number(attributes, "freqMax", 1.0f);
    settings.timeBegin = sceneattr::number(attributes, "timeBegin", 1.0f);
    settings.timeEnd = sceneattr::number(attributes, "timeEnd", 1.0f);
    settings.clock = sceneattr::flag(attributes, "clock");
    pivot = motion::pointPair(attributes, "TranslationPointX", "TranslationPointY");
}

void ISpyWashingMachine::Update(float dt)
{
    // react comes before advance, so a start or stop caused by the mouse already counts down in
    // the same frame.
    cycle.react(HitTest(mouse), settings);
    ISpyPurchase::Update(dt);
    cycle.advance(settings, dt);
}

void ISpyWashingMachine::DrawPicture()
{
    motion::pushTurnAbout(pivot, cycle.angle);
    ISpyItem::DrawPicture();
    Render::device->PopMatrix();
}
