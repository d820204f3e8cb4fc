#pragma once
// The desktop's own mouse pointers: the arrow, the hand over something clickable and the "not
// allowed" sign. The engine shows one of these or hides them all while it draws its own cursor.
namespace Platform {

enum class SystemCursor
{
    Arrow,
    Hand,
    No,
};

void setSystemCursor(SystemCursor cursor);
void showSystemCursor(bool show);

// What the desktop shows now: whether the system cursor is visible, and the last one set (the arrow
// until another is set).
bool isSystemCursorShown();
SystemCursor currentSystemCursor();

} // namespace Platform
