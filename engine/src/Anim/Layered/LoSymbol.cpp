/*
 * Draws one cell of a symbol sheet and steps through the cells as time passes. Update only gathers
 * time; currentCell turns that time into a cell number, and Draw turns the number into texture
 * coordinates. Nothing is drawn when the sheet was not found.
 */
#include "Anim/Layered/LoSymbol.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/InputLimits.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <cmath>

namespace {

// The sheet's fixed layout: cells of 52 pixels on a 1024 × 512 texture.
constexpr float kCellU = 52.0f / 1024.0f;
constexpr float kCellV = 52.0f / 512.0f;
// Far beyond any sheet, and small enough that the loop's last cell stays an int.
constexpr int kLargestStartFrame = 1 << 20;

} // namespace

LoSymbol::LoSymbol(const TiXmlElement* element)
{
    const int start = Xml::getIntAttribute(element, "startFrame", 0);
    // A start outside the range leaves the first cell at 0.
    if (Core::checkRange("Symbol startFrame", start, 0, kLargestStartFrame))
        startFrame = start;
    sheet = Core::ResourceManagerImpl::instance().getTexture("#ReceiversSymbols", true);
}

void LoSymbol::Update(float dt)
{
    time += dt;
}

int LoSymbol::currentCell() const
{
    const float a = time * kLoopsPerSecond;
    // Only the fraction of the loop count matters. At 1.6 seconds a is 1.12 and f is 0.12, so 40 *
    // 0.12 = 4.8 gives step 4; with startFrame 19 the cell is 23.
    const float f = a - std::trunc(a);
    return startFrame + int(std::floor(kLoopCells * f));
}

void LoSymbol::Draw()
{
    if (!sheet)
        return;
    const int cell = currentCell();
    // Cells run along a row first: cell 23 is column 23 % 19 = 4 of row 23 / 19 = 1, so u is 208 /
    // 1024 and v is 52 / 512.
    const float u = float(cell % kCellsPerRow) * kCellU;
    const float v = float(cell / kCellsPerRow) * kCellV;
    sheet->Bind(0, 0);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::BeginColor(color);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x + rotX * scale, y + rotY * scale, 0.0f));
    Render::device->Scale(scaleX * scale, scaleY * scale, 1.0f);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::DrawRectUV(IRect(-kCellSize / 2, -kCellSize / 2, kCellSize, kCellSize), u, u + kCellU, v, v + kCellV);
    Render::device->PopMatrix();
    Render::EndColor();
}
