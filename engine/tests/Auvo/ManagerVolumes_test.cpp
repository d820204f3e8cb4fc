// The sound manager's category volumes are percentages: a value outside 0 ... 100 is taken as the
// nearer end, and one that is not a number as silence, so no category ever plays louder than its
// sounds or with a negative gain.
#include "SoundTestFixture.h"

#include <cmath>
#include <limits>

namespace {

class ManagerVolumes : public soundtest::SoundFixture
{};

TEST_F(ManagerVolumes, CategoryVolumesStayWithinZeroToAHundred)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float set, kept;
    } cases[] = {{-20.0f, 0.0f}, {0.0f, 0.0f}, {40.0f, 40.0f}, {100.0f, 100.0f},
                 {250.0f, 100.0f}, {std::nanf(""), 0.0f}, {inf, 100.0f}, {-inf, 0.0f}};
    for (const auto& c : cases) {
        manager->SetMusicVolume(c.set);
        manager->SetSoundVolume(c.set);
        manager->SetAmbienceVolume(c.set);
        EXPECT_FLOAT_EQ(manager->GetMusicVolume(), c.kept) << c.set;
        EXPECT_FLOAT_EQ(manager->GetSoundVolume(), c.kept) << c.set;
        EXPECT_FLOAT_EQ(manager->GetAmbienceVolume(), c.kept) << c.set;
    }
}

} // namespace
