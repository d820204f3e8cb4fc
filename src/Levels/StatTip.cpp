/*
 * Picks a tip from the level number, looks its text up once at construction and draws it with the
 * alpha of the shared clock.
 */
#include "Levels/StatTip.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/ColorStack.h"
#include "Render/Text/TText.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

namespace Stat {

std::string StatTip::tipId(int absoluteLevel, int tipCount, bool relax)
{
    if (tipCount <= 0)
        return "Tip1";
    int n = absoluteLevel % tipCount;
    // The remainder keeps the sign of the level: -1 with 5 tips gives -1, which becomes 4 and so
    // "Tip5".
    if (n < 0)
        n += tipCount;
    // Relax mode swaps "Tip12" for a random earlier one: a draw of 16384 gives 5.5, cut to 5, so
    // "Tip6".
    if (relax && n == 11)
        n = static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * 11.0f);
    return "Tip" + std::to_string(n + 1);
}

StatTip::StatTip(int x, int y, float time, float timeScale)
    : StatTimedProcess(time, timeScale),
      id(tipId(gameInfo.getLocalInt("AbsoluteLevelNumber", 0), gameInfo.getGlobalInt("NumOfTips", 2),
               gameInfo.isRelaxMode())),
      text(Core::ResourceManagerImpl::instance().getText(id)),
      position(static_cast<float>(x), static_cast<float>(y))
{
}

void StatTip::Draw()
{
    if (!text || state == Waiting || state == Finished)
        return;
    // Only the two moving states push an alpha; progress is 0 once the tip has fully appeared, and
    // using it then would hide the text.
    const bool faded = state == Appearing || state == Fading;
    if (faded)
        Render::BeginAlpha(progress);
    text->Draw(position.x, position.y);
    if (faded)
        Render::EndAlpha();
}

} // namespace Stat
