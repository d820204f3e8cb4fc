/*
 * Keeps the cursor's look in two flags: a press leaves the active flag alone, while the other two
 * setters clear the press.
 */
#include "Core/Cursor.h"

namespace Core {

void Cursor::Load() {}

void Cursor::SetNormal()
{
    active = false;
    pressed = false;
}

void Cursor::SetActive()
{
    active = true;
    pressed = false;
}

void Cursor::SetPressed() { pressed = true; }

void Cursor::Draw(const IPoint&) {}

} // namespace Core
