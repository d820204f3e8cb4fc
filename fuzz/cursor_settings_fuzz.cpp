// The game cursor's kinds ("CursorSettings.xml"), read by the cursor, which then goes through its
// states and modes.
#include "FuzzSupport.h"
#include "Shell/Cursor/MyCursor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(MyCursor::kSettingsFile, data, size);
    // One cursor for the process, as in the game: the device keeps pointers to the pictures it
    // last bound, which must outlive every input.
    static MyCursor cursor;
    cursor.ReloadSettings();
    for (int mode = 0; mode <= 4; ++mode) {
        cursor.setMode(mode);
        cursor.SetActive();
        cursor.SetPressed();
        cursor.Update(0.05f);
        cursor.Draw(IPoint(10, 10));
        cursor.SetForbidden();
        cursor.Update(0.05f);
        cursor.Draw(IPoint(10, 10));
        cursor.SetNormal();
    }
    return 0;
}
