/*
 * Stores the button's name, owner and centre; moving it leaves hitRect alone until that is next
 * placed.
 */
#include "Shell/HandButtons/HandButton.h"

HandButton::HandButton(const std::string& name, GUI::Widget* owner, int x, int y)
    : name(name), owner(owner), x(x), y(y)
{
}

HandButton::~HandButton() = default;

void HandButton::setPosition(int newX, int newY)
{
    x = newX;
    y = newY;
}
