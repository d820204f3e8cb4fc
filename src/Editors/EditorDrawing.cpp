/*
 * Drawing helpers that change device state around their work: fillRect switches texturing off and
 * leaves it on, and Translated pushes the world matrix and pops it at the end of its scope.
 */
#include "Editors/EditorDrawing.h"

#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

#include <algorithm>

void fillRect(const IRect& rect, const Color& colour)
{
    Render::device->EnableTexturing(false);
    Render::BeginColor(colour);
    Render::DrawRect(rect);
    Render::EndColor();
    Render::device->EnableTexturing(true);
}

void darkenScreen()
{
    fillRect(IRect(0, 0, Render::logicalScreenWidth(), Render::logicalScreenHeight()), Color(0, 0, 0, 200));
}

void drawPicturePreview(Render::Texture* picture, const IPoint& centre, int side)
{
    Translated atCentre(centre);
    fillRect(IRect(-side / 2, -side / 2, side, side), Color(255, 255, 255));
    if (!picture)
        return;
    const IRect size = picture->getBitmapRect();
    const int longest = std::max(size.width, size.height);
    // Only ever shrinks: a 200 by 100 picture with side 50 gets 50 / 200 = 0.25 and shows as 50 by
    // 25. A picture of size zero keeps 1, which avoids a division by zero.
    const float scale = longest > 0 ? std::min(1.0f, static_cast<float>(side) / static_cast<float>(longest)) : 1.0f;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Scale(scale, scale, 1.0f);
    picture->Draw(-size.width / 2, -size.height / 2);
    Render::device->PopMatrix();
}

Translated::Translated(const IPoint& offset)
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(offset.x), float(offset.y), 0.0f));
}

Translated::~Translated()
{
    // The mode is set again because drawing inside the scope may have changed it, and the pop must
    // match the push on the world stack.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}
