// A key-framed model ("Letter_Animation.xml"), read as the letter reads it, then played, moved to
// frames in and out of range, set to time fractions and drawn, as the letter drives it.
#include "FuzzSupport.h"
#include "Shop/KeyFrameMeshSet.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    KeyFrameMeshSet set;
    set.LoadText(std::string(reinterpret_cast<const char*>(data), size), "Letter_Animation.xml");
    set.SetFrameRate(24.0f);
    set.Rewind();
    for (int frame : {5, -1, set.GetFrameCount(), set.GetFrameCount() - 1})
        set.GoToFrame(frame);
    set.Play(false);
    for (float dt : {0.01f, 0.5f, -0.25f, 100.0f})
        set.Update(dt);
    for (float fraction : {1.0f, 0.5f, -1.0f, 2.0f, 0.999f})
        set.SetTimeFraction(fraction);
    set.Draw();
    for (int i = 0; i < set.GetMeshCount(); ++i)
        set.GetMesh(i).CurrentPositions();
    set.GetCurrentFrame();
    set.IsFinished();
    return 0;
}
