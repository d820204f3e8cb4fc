#include "Editors/EditorDrawing.h"

#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"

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

Translated::Translated(const IPoint& offset)
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(offset.x), float(offset.y), 0.0f));
}

Translated::~Translated()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}
