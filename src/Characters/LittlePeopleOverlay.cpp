// After the scene: the butler's speech, his phone dialogues and, in developer mode, the read-out of
// the path map under the mouse, his animation, the memory in use and his state.
#include "Characters/LittlePeople.h"

#include "Characters/MemoryUsage.h"
#include "Characters/PathMap.h"
#include "Core/App/InputState.h"
#include "Estate/SceneSounds.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/GameState/GameInfo.h"

namespace {

void printOverlayLine(int x, int y, const std::string& text) { Render::PrintStringXY(x, y, text, 1.0f, 0, false, true); }

} // namespace

void LittlePeople::DrawOverlay()
{
    {
        const bool faded = alpha < 1.0f;
        if (faded)
            Render::BeginAlpha(alpha);
        overlayEffects.Draw();
        DrawBubble();
        DrawDreamCloud();
        if (phoneDialogs)
            phoneDialogs->Draw();
        if (faded)
            Render::EndAlpha();
    }
    // Read at every draw: the developer switch may change while the scene runs.
    if (gameInfo.getBool("DevMode"))
        DrawDeveloperOverlay();
}

void LittlePeople::DrawDeveloperOverlay()
{
    if (pathEditorKeys) {
        DrawPathMapEditor();
        DrawPath();
    }
    const IPoint mouse = Core::InputState::getMousePos();
    Render::device->EnableTexturing(true);
    const CellIndex cell = FindNearestCell(mouse);
    if (cell.row < 0 || cell.column < 0)
        return;
    if (!Render::isFontLoaded("arial"))
        return;
    Render::BindFont("arial");
    const int left = Render::device->GetScreenWidth() - 150;
    const IPoint point = GetCellPoint(cell);
    printOverlayLine(left, 190, "Near web vertex:" + std::to_string(cell.row) + " " + std::to_string(cell.column));
    printOverlayLine(left, 175, "Near web point: " + std::to_string(point.x) + " " + std::to_string(point.y));
    printOverlayLine(left, 160, std::string("is transparent: ") + (IsCellTransparent(cell) ? "1" : "0"));
    printOverlayLine(left, 145, "Height web: " + std::to_string(GetCellHeight(cell)));
    printOverlayLine(left, 130, "CurrentAnim: " + currentAnimation);
    printOverlayLine(left, 115, "mouse_move: " + std::to_string(mouse.x) + " " + std::to_string(mouse.y));
    ShowMemoryUsage();
    Render::BindFont("arial");
    printOverlayLine(20, 200, std::to_string(sceneSounds().GetMemoryUsageKB()));
    printOverlayLine(20, 150, "curState = " + GetState());
}
