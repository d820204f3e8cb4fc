/*
 * Draws a fixed border of pictures for an 800 by 600 screen. The constructor fetches the pictures
 * from the shared resource manager and keeps plain pointers that this class never frees. Draw
 * skips the null ones and places the rest by their bitmap sizes.
 */
#include "Bonus/BonusFrame.h"

#include "Characters/MemoryUsage.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"

namespace {

Render::Texture* framePanel(const char* id)
{
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

} // namespace

BonusFrame::BonusFrame()
    : left(framePanel("#LeftPanel")), right(framePanel("#RightPanel")), top(framePanel("#TopPanel")),
      bottom(framePanel("#BottomPanel")), backBase(framePanel("#Bonus_BackButtonBase"))
{
}

void BonusFrame::Draw(const std::function<void()>& between) const
{
    if (left)
        left->DrawAtPoint(IPoint(0, 0));
    if (right)
        right->DrawAtPoint(IPoint(kScreenWidth - right->getBitmapRect().width, 0));
    // Y grows upwards here: the bottom panel sits at y 0, and a top panel 40 high goes at 600 - 40
    // = 560.
    if (top)
        top->DrawAtPoint(IPoint(0, kScreenHeight - top->getBitmapRect().height));
    if (bottom)
        bottom->DrawAtPoint(IPoint(0, 0));
    if (between)
        between();
    if (backBase) {
        const IRect size = backBase->getBitmapRect();
        backBase->DrawAtPoint(IPoint(kScreenWidth - size.width, kScreenHeight - size.height));
    }
    DrawWideScreenBars();
}

void DrawBonusMemoryLine(const std::string& font)
{
    if (!Render::isFontLoaded(font))
        return;
    Render::BindFont(font);
    Render::PrintStringXY(20, 20, "Used memory: " + MemoryUsageText(WorkingSetBytes()));
}
