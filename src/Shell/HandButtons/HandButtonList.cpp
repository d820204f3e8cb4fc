/*
 * Passes calls on to the buttons in insertion order, so the order of Add matters twice: later
 * buttons draw after earlier ones, while a press is offered to the earlier ones first. Lookups by
 * name also stop at the first match, which hides a later button of the same name.
 */
#include "Shell/HandButtons/HandButtonList.h"

HandButtonList::~HandButtonList()
{
    // Deletes what is still listed; after Clear that is nothing. Each button may be added only
    // once, or it would be deleted twice here.
    for (HandButton* button : buttons)
        delete button;
}

void HandButtonList::Add(HandButton* button)
{
    if (button)
        buttons.push_back(button);
}

void HandButtonList::Update(float dt)
{
    for (HandButton* button : buttons)
        button->Update(dt);
}

void HandButtonList::MouseMove(const IPoint& point, bool* handled)
{
    for (HandButton* button : buttons)
        button->MouseMove(point, handled);
}

void HandButtonList::MouseUp(const IPoint& point)
{
    for (HandButton* button : buttons)
        button->MouseUp(point);
}

void HandButtonList::Draw(const IPoint& origin, float scale)
{
    for (HandButton* button : buttons)
        button->Draw(origin, scale);
}

void HandButtonList::PlaceHitRects(const IPoint& origin, float scale)
{
    for (HandButton* button : buttons)
        button->placeHitRect(origin, scale);
}

bool HandButtonList::MouseDown(const IPoint& point)
{
    for (HandButton* button : buttons)
        if (button->MouseDown(point))
            return true;
    return false;
}

HandButton* HandButtonList::find(const std::string& name) const
{
    for (HandButton* button : buttons)
        if (button->name == name)
            return button;
    return nullptr;
}

bool HandButtonList::IsOver(const std::string& name) const
{
    const HandButton* button = find(name);
    // An unknown name counts as not hovered.
    return button && button->hovered;
}

void HandButtonList::SetButtonPosition(const std::string& name, int x, int y)
{
    if (HandButton* button = find(name))
        button->setPosition(x, y);
}
