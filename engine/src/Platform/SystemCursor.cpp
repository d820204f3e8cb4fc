/*
 * Switches the mouse pointer's shape and visibility through SDL, creating each shape on first use
 * and remembering the last one requested.
 */
#include "Platform/SystemCursor.h"

#include "Platform/SdlVideo.h"

#include <SDL.h>

namespace Platform {

namespace {

SDL_SystemCursor sdlKind(SystemCursor cursor)
{
    switch (cursor)
    {
    case SystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::Arrow: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

SystemCursor lastSet = SystemCursor::Arrow;

} // namespace

void setSystemCursor(SystemCursor cursor)
{
    // Recorded before the video check, so currentSystemCursor() reports the request even when SDL
    // could not apply it.
    lastSet = cursor;
    if (!ensureVideo())
        return;
    // Made once per kind and kept: SDL_SetCursor only keeps a pointer.
    static SDL_Cursor* cursors[3] = {};
    // The enumerator's value is the index, so it must stay within 0 to 2. A failed creation leaves
    // the slot null and is tried again on the next call.
    SDL_Cursor*& made = cursors[static_cast<int>(cursor)];
    if (!made)
        made = SDL_CreateSystemCursor(sdlKind(cursor));
    if (made)
        SDL_SetCursor(made);
}

void showSystemCursor(bool show)
{
    if (ensureVideo())
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool isSystemCursorShown()
{
    return ensureVideo() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

SystemCursor currentSystemCursor() { return lastSet; }

} // namespace Platform
