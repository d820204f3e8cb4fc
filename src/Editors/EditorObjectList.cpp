/*
 * Shows a ten-row window onto the object vector and turns clicks and wheel steps into selection
 * changes on the field. The selection itself lives in the field; this class holds first, the index
 * shown in the top row. scrollToSelection moves first towards the selected row, so rows scrolled
 * by "CaretUp" or "CaretDown" stay put only while the selection remains in view. Without an
 * attached vector the count is 0, and no row is drawn or selected.
 */
#include "Editors/EditorObjectList.h"

#include "Core/App/InputState.h"
#include "Editors/EditList.h"
#include "Editors/EditorDrawing.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelGlobals.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "SceneObjects/ISpyItem.h"

#include <tinyxml.h>

#include <algorithm>

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// would otherwise be local to this source.
const IRect objectListRect(10, 70, 180, 200);

namespace {

// Enough to catch up with any single selection jump of a frame without looping long.
constexpr int kScrollStepsPerFrame = 10;

std::string typeOf(ISpyItem& item)
{
    // A missing "attributes" or "type" gives an empty string, because a std::string must not be
    // built from null. The description itself has to exist.
    TiXmlElement* attributes = item.getDescription()->FirstChildElement("attributes");
    const char* type = attributes ? attributes->Attribute("type") : nullptr;
    return type ? type : "";
}

} // namespace

EditorObjectList::EditorObjectList()
{
    // Row 0 is the top row (y grows upwards).
    for (int r = 0; r < kRows; ++r)
        rowRects[static_cast<std::size_t>(r)] =
            IRect(objectListRect.x, objectListRect.y + 180 - EditList::kRowHeight * r, objectListRect.width, EditList::kRowHeight);
}

bool EditorObjectList::MouseDown(const IPoint& point)
{
    if (!objectListRect.Contains(point))
        return false;
    for (int r = 0; r < kRows; ++r)
        if (rowRects[static_cast<std::size_t>(r)].Contains(point))
        {
            // Rows past the last object take the press without changing the selection.
            if (field && first + r < count())
                field->setSelected(first + r);
            break;
        }
    return true;
}

void EditorObjectList::Wheel(int steps)
{
    const IPoint mouse = Core::InputState::getMousePos();
    const IPoint point(mouse.x - wideScreenMargin, mouse.y);
    // An empty list must leave here: the clamp below would get an upper bound of -1 under its
    // lower bound of 0, which is undefined.
    if (!field || count() == 0 || !objectListRect.Contains(point))
        return;
    field->setSelected(std::clamp(field->getSelected() - steps, 0, count() - 1));
}

void EditorObjectList::AcceptMessage(const Message& message)
{
    // Scrolling down stops at count() - kRows, so 12 objects allow first to run from 0 to 2 and
    // the last page stays full.
    if (message.is("CaretUp"))
        first = std::max(0, first - 1);
    else if (message.is("CaretDown"))
        first = std::min(first + 1, std::max(0, count() - kRows));
}

void EditorObjectList::scrollToSelection()
{
    if (!field)
        return;
    const int selected = field->getSelected();
    for (int step = 0; step < kScrollStepsPerFrame && selected < first; ++step)
        AcceptMessage(Message("CaretUp"));
    // With first at 0 and object 25 newly selected, this call stops at 10 and the next reaches 16,
    // where 16 + 9 = 25 is the bottom row.
    for (int step = 0; step < kScrollStepsPerFrame && first + kRows - 1 < selected; ++step)
        AcceptMessage(Message("CaretDown"));
}

std::string EditorObjectList::rowText(int index, ISpyItem& item)
{
    return std::to_string(index) + ". " + item.getObjectId() + " " + item.getName() + " (" + typeOf(item) + ")";
}

void EditorObjectList::Draw()
{
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(155, 255, 0, 240));
    Render::DrawRect(objectListRect);
    Render::EndColor();
    Render::BeginColor(Color(50, 255, 50, 255));
    Render::DrawFrame(objectListRect);
    Render::EndColor();
    Render::device->EnableTexturing(true);
    const int selected = field ? field->getSelected() : -1;
    for (int r = 0; r < kRows && first + r < count(); ++r)
    {
        const IRect& row = rowRects[static_cast<std::size_t>(r)];
        if (first + r == selected)
        {
            Render::device->EnableTexturing(false);
            Render::device->SetBlendMode(Render::BLEND_ADD);
            Render::BeginColor(Color(155, 255, 0, 240));
            Render::DrawRect(row);
            Render::EndColor();
            // Additive blending ends here so that the frame and the text are not added to the
            // background as well.
            Render::device->SetBlendMode(Render::BLEND_ALPHA);
            Render::BeginColor(Color(255, 30, 30, 255));
            Render::DrawFrame(row);
            Render::EndColor();
            Render::device->EnableTexturing(true);
        }
        Render::BindFont("EditorFont");
        Render::PrintStringXY(row.x + 3, row.y + 1, rowText(first + r, *(*items)[static_cast<std::size_t>(first + r)]), 0.8f,
                              0, false);
    }
}
