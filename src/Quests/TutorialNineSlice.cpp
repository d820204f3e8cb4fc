/*
 * Paints the texture the caller has bound, cut to the window frame picture's measurements, which
 * is why the caller must bind frame or shadow first.
 */
#include "Quests/TutorialNineSlice.h"

#include "Quests/TutorialSettings.h"
#include "Render/NineSlice.h"
#include "Render/Texture.h"

void DrawNineSlice(const IRect& rect)
{
    const Render::Texture* windowFrame = TutorialSettings::get().hintWindow;
    if (!windowFrame)
        return;
    static const Render::NineSliceBorders kTutorialWindowBorders{83, 35, 74, 35};
    Render::DrawNineSliceCells(windowFrame->getBitmapRect(), windowFrame->getTextureRect(), rect,
                               kTutorialWindowBorders);
}
