/*
 * Translates SDL key codes and SDL key names into the virtual-key numbers that the engine uses.
 * Both functions end in the same linear scan of one constant table: a name is first resolved to an
 * SDL key code by SDL itself, then looked up like any other code. There is no mutable state here.
 */
#include "Platform/KeyCodes.h"

#include <SDL.h>

namespace Platform {

namespace {

// Several SDL keys may share one virtual key: left and right Shift both give 0x10, and keypad
// Enter gives 0x0D like Return. The mapping therefore cannot be inverted without losing which key
// it was.
struct KeyMapping
{
    SDL_Keycode sdl;
    int virtualKey;
};

// The one table from SDL's key codes to Windows virtual-key codes.
constexpr KeyMapping keyTable[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09}, {SDLK_CLEAR, 0x0C}, {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D}, {SDLK_LSHIFT, 0x10}, {SDLK_RSHIFT, 0x10}, {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11}, {SDLK_LALT, 0x12}, {SDLK_RALT, 0x12}, {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14}, {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20}, {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22}, {SDLK_END, 0x23}, {SDLK_HOME, 0x24}, {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26}, {SDLK_RIGHT, 0x27}, {SDLK_DOWN, 0x28}, {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, 0x2D}, {SDLK_DELETE, 0x2E},
    {SDLK_0, '0'}, {SDLK_1, '1'}, {SDLK_2, '2'}, {SDLK_3, '3'}, {SDLK_4, '4'},
    {SDLK_5, '5'}, {SDLK_6, '6'}, {SDLK_7, '7'}, {SDLK_8, '8'}, {SDLK_9, '9'},
    {SDLK_a, 'A'}, {SDLK_b, 'B'}, {SDLK_c, 'C'}, {SDLK_d, 'D'}, {SDLK_e, 'E'}, {SDLK_f, 'F'},
    {SDLK_g, 'G'}, {SDLK_h, 'H'}, {SDLK_i, 'I'}, {SDLK_j, 'J'}, {SDLK_k, 'K'}, {SDLK_l, 'L'},
    {SDLK_m, 'M'}, {SDLK_n, 'N'}, {SDLK_o, 'O'}, {SDLK_p, 'P'}, {SDLK_q, 'Q'}, {SDLK_r, 'R'},
    {SDLK_s, 'S'}, {SDLK_t, 'T'}, {SDLK_u, 'U'}, {SDLK_v, 'V'}, {SDLK_w, 'W'}, {SDLK_x, 'X'},
    {SDLK_y, 'Y'}, {SDLK_z, 'Z'},
    {SDLK_LGUI, 0x5B}, {SDLK_RGUI, 0x5C}, {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_0, 0x60}, {SDLK_KP_1, 0x61}, {SDLK_KP_2, 0x62}, {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64}, {SDLK_KP_5, 0x65}, {SDLK_KP_6, 0x66}, {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68}, {SDLK_KP_9, 0x69}, {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_F1, 0x70}, {SDLK_F2, 0x71}, {SDLK_F3, 0x72}, {SDLK_F4, 0x73}, {SDLK_F5, 0x74},
    {SDLK_F6, 0x75}, {SDLK_F7, 0x76}, {SDLK_F8, 0x77}, {SDLK_F9, 0x78}, {SDLK_F10, 0x79},
    {SDLK_F11, 0x7A}, {SDLK_F12, 0x7B},
    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB}, {SDLK_COMMA, 0xBC}, {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE}, {SDLK_SLASH, 0xBF}, {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

} // namespace

// The first matching row wins, so an SDL key should appear once in the table. A key without a row,
// such as F13, gives 0, which no row uses as its code.
int virtualKeyFromSdlKey(int sdlKey)
{
    for (const KeyMapping& mapping : keyTable)
        if (mapping.sdl == sdlKey)
            return mapping.virtualKey;
    return 0;
}

// For example, "Keypad 5" resolves to SDLK_KP_5 and then to 0x65.
int virtualKeyFromKeyName(const char* keyName)
{
    const SDL_Keycode key = SDL_GetKeyFromName(keyName);
    return key == SDLK_UNKNOWN ? 0 : virtualKeyFromSdlKey(key);
}

} // namespace Platform
