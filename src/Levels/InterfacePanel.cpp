/*
 * Spreads each call of the level screen over a list of panels, with one enabled flag deciding
 * whether most calls get through. Load fills the list and clears the flag, and Reset sets it and
 * sends the panels in, so Load has to come first. The panels hold their own slide and button
 * state; this class adds only the order in which they are asked.
 */
#include "Levels/InterfacePanel.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

#include <rapidxml.hpp>

void InterfacePanel::Load(rapidxml::xml_node<char>* element, GUI::Widget* panelParent)
{
    parent = panelParent;
    items.clear();
    // A second Load silences the new panels until the next Reset.
    enabled = false;
    rapidxml::xml_node<char>* layers = element ? element->first_node("Layers") : nullptr;
    if (layers)
        for (rapidxml::xml_node<char>* layer = layers->first_node("layer"); layer; layer = layer->next_sibling("layer"))
            if (Xml::getStringAttribute(layer, "type") == kPanelType)
                items.push_back(std::make_unique<IterfaceItem>(layer, parent));
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // The frame pictures are fetched even when there are no layers; DrawFrame skips whichever is
    // null.
    frameTexture = resources.getTexture("ISpyFrame", false);
    coinFrameTexture = resources.getTexture("ISpyFrameCoin", false);
}

void InterfacePanel::Reset()
{
    enabled = true;
    for (auto& item : items)
        item->AcceptMessage(Message("In"));
}

void InterfacePanel::AcceptMessage(const Message& message)
{
    // A message that comes before Reset is dropped, not kept for later.
    if (!enabled)
        return;
    for (auto& item : items)
        item->AcceptMessage(message);
}

void InterfacePanel::Update(float dt)
{
    if (!enabled)
        return;
    for (auto& item : items)
        item->Update(dt);
}

void InterfacePanel::DrawFrame()
{
    if (frameTexture)
        frameTexture->DrawAtPoint(IPoint(0, 0));
    if (coinFrameTexture)
        coinFrameTexture->DrawAtPoint(IPoint(34, 9));
}

void InterfacePanel::Draw()
{
    if (!enabled)
        return;
    for (auto& item : items)
        if (!item->isUp())
            item->Draw();
}

bool InterfacePanel::MouseDown(const IPoint& point)
{
    if (!enabled)
        return false;
    // The panels are asked in the order of their layers, and the first that takes the press keeps
    // it from the rest.
    for (auto& item : items)
        if (item->MouseDown(point))
            return true;
    return false;
}

void InterfacePanel::MouseUp(const IPoint& point)
{
    if (!enabled)
        return;
    // No record is kept of which panel took the press, so every panel hears the release.
    for (auto& item : items)
        item->MouseUp(point);
}

void InterfacePanel::MouseMove(const IPoint& point)
{
    for (auto& item : items)
        item->MouseMove(point);
    lastMouse = point;
}
