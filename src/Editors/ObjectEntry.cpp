/*
 * Builds, draws and hit-tests one row of text for an object. The constructor leaves the label
 * empty, so updateLabel has to run before Draw shows any text, and again whenever the object's id
 * or names change.
 */
#include "Editors/ObjectEntry.h"

#include "Editors/EditorDrawing.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "SceneObjects/ISpyItem.h"
#include "math/IRect.h"

namespace {

constexpr int kBarWidth = 250;
constexpr int kPickWidth = 200;
constexpr int kHeight = 20;

} // namespace

ObjectEntry::ObjectEntry(const IPoint& position, ISpyItem* object) : position(position), object(object)
{
}

void ObjectEntry::updateLabel()
{
    // Assigning first drops the old label; id "lamp" with names "a" and "b" gives "lamp(a;b;)".
    label = object->getObjectId() + "(";
    for (const std::string& name : object->getNames(0))
        label += name + ";";
    label += ")";
}

bool ObjectEntry::isHit(const IPoint& panePoint) const
{
    // The bar's last 50 units, from 200 to 250, are drawn but do not pick.
    return IRect(position.x, position.y, kPickWidth, kHeight).ContainsHalfOpen(panePoint); // one entry per point
}

void ObjectEntry::Draw() const
{
    const IRect bar(position.x, position.y, kBarWidth, kHeight);
    fillRect(bar, selected ? Color(255, 125, 125) : Color(255, 255, 255));
    Render::device->PushClipRect(bar, true, true, true, true);
    Render::BeginColor(Color(0, 0, 0));
    Render::BindFont("DialogText");
    Render::PrintStringXY(position.x + 1, position.y + 1, label, 1.0f, 0, false);
    Render::EndColor();
    Render::device->PopClipRect();
}
