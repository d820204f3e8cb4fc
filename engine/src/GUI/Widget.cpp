/*
 * Implements the common widget behaviour: attributes read from a layer element, a tree of shared
 * children, hit testing, pressing, dragging and drawing. The Dispatch operations walk the tree
 * from a root, subtract each widget's position on the way down and call the virtual handlers with
 * points in the parent's coordinates. A press records where it began; later moves place the widget
 * from that record, and the release ends it. Position, size and rectangle are separate fields that
 * must agree, so a change goes through the setters or rebuilds the rectangle.
 */
#include "GUI/Widget.h"

#include "Core/Screens/Cursor.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/InputLimits.h"
#include "GUI/EffectsContainer.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/Vector3.h"

namespace GUI {

namespace {

Core::Cursor* widgetCursor = nullptr;

int screenWidth()
{
    return Render::device ? Render::device->GetScreenWidth() : Render::logicalScreenWidth();
}

int screenHeight()
{
    return Render::device ? Render::device->GetScreenHeight() : Render::logicalScreenHeight();
}

} // namespace

void Widget::setCursor(Core::Cursor* cursor) { widgetCursor = cursor; }
Core::Cursor* Widget::getCursor() { return widgetCursor; }

Widget::Widget(const std::string& name) : effects(std::make_shared<EffectsContainer>()), name(name) {}

Widget::Widget(const std::string& name, const TiXmlElement* element) : Widget(name)
{
    readXml(element);
}

// The children's parent pointers still name the original, not the copy.
Widget::Widget(const Widget& other) = default;

// A use count of 1 means the child is deleted together with this vector. A copy that dies first
// leaves the links alone, since they point at the original.
Widget::~Widget()
{
    // A child that a copy still holds outlives this widget: it must not point back at it.
    for (const std::shared_ptr<Widget>& child : children)
        if (child.use_count() > 1 && child->parent == this)
            child->parent = nullptr;
}

// --- XML ------------------------------------------------------------------------------------------

void Widget::readXml(const TiXmlElement* element)
{
    if (!element)
        return;
    // Each attribute is applied only when present, so a missing one leaves the member's default:
    // visible stays true, freeze and static stay false.
    if (Xml::hasAttribute(element, "freeze"))
        freeze = Xml::getBoolAttribute(element, "freeze");
    if (Xml::hasAttribute(element, "static"))
        isStatic = Xml::getBoolAttribute(element, "static");
    if (Xml::hasAttribute(element, "visible"))
        visible = Xml::getBoolAttribute(element, "visible");

    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->ValueStr();
        if (tag == "position")
            readPositionElement(child);
        else if (tag == "input_mask")
            readInputMask(child);
    }
}

void Widget::readInputMask(const TiXmlElement* element)
{
    const TiXmlElement* texture = element->FirstChildElement("texture");
    if (!texture)
        return;
    inputMask = Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(texture, "name"), true);
}

void Widget::setText(const std::string& textId)
{
    const std::string id = !textId.empty() && textId[0] == '#' ? textId.substr(1) : textId;
    if (const TText* found = Core::ResourceManagerImpl::instance().getText(id))
        text = *found;
    else
        text = TText();
}

// Mouse handling subtracts the position from every point and adds the size to it: a value beyond
// the coordinate range is refused where it is read (a coordinate then reads as 0, a size keeps its own).
void Widget::readPositionElement(const TiXmlElement* element)
{
    auto inRange = [&](const char* key, int value) {
        return Core::checkRange("Widget " + name + " position " + key, value, -Core::kLargestCoordinate,
                                Core::kLargestCoordinate);
    };
    const IPoint read(element);
    // Starting from the current rectangle keeps a size the element omits: a 100 by 40 widget given
    // only width 80 becomes 80 by 40.
    IRect placed = rect;
    placed.x = inRange("x", read.x) ? read.x : 0;
    placed.y = inRange("y", read.y) ? read.y : 0;
    for (auto [key, target] : {std::pair<const char*, int*>{"width", &placed.width}, {"height", &placed.height}}) {
        if (!Xml::hasAttribute(element, key))
            continue;
        const int value = Xml::getIntAttribute(element, key);
        if (inRange(key, value))
            *target = value;
    }
    setRect(placed);
}

// --- Tree and state -------------------------------------------------------------------------------

void Widget::AddChild(Widget* child)
{
    if (!child)
        return;
    child->parent = this;
    // The new shared pointer takes over the raw one, so the same child must not be added twice or
    // to a second widget: two unrelated owners would each delete it.
    children.emplace_back(child);
}

Widget* Widget::getChild(const std::string& childName) const
{
    for (const std::shared_ptr<Widget>& child : children)
        if (child->name == childName)
            return child.get();
    return nullptr;
}

void Widget::setRect(const IRect& rectangle)
{
    rect = rectangle;
    position = IPoint(rectangle.x, rectangle.y);
    width = rectangle.width;
    height = rectangle.height;
}

void Widget::setPosition(const IPoint& point)
{
    position = point;
    rect = IRect(point.x, point.y, width, height);
}

ParticleEffect* Widget::AddEffect(const std::string& effectName) { return effects->AddEffect(effectName); }

// The widget's own position is not included: inside a panel at (100, 50) whose parent lies at (10,
// 20) the result is (110, 70).
IPoint Widget::getParentOffset() const
{
    IPoint offset;
    for (const Widget* ancestor = parent; ancestor; ancestor = ancestor->parent)
        offset = offset + ancestor->position;
    return offset;
}

void Widget::Activate()
{
    if (layerName.empty())
        return;
    if (Layer* layer = Core::GUIManager::getLayer(layerName))
        layer->setActiveWidget(this);
}

// --- Mouse ----------------------------------------------------------------------------------------

bool Widget::HitTest(const IPoint& point)
{
    // With a mask the inset is ignored. The mask is asked in the widget's own coordinates, hence
    // the subtraction.
    if (inputMask)
        return rect.Contains(point) && inputMask->hitTest(point - position);
    // The inset trims each side: a 100 by 40 rectangle at (10, 10) with inset 5 reacts over 90 by
    // 30 from (15, 15).
    const IRect shrunk(rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset);
    return shrunk.Contains(point);
}

bool Widget::MouseDown(const IPoint& point)
{
    if (isStatic || !HitTest(point))
        return false;
    mouseOver = true;
    pressed = true;
    pressPoint = point;
    pressPosition = position;
    if (widgetCursor)
        widgetCursor->SetPressed();
    return true;
}

// Clearing the press first makes the following MouseMove refresh only the hover state; otherwise
// the release would drag the widget once more.
void Widget::MouseUp(const IPoint& point)
{
    pressed = false;
    MouseMove(point);
}

void Widget::MouseMove(const IPoint& point)
{
    // Dragging comes before the hit test, so that the test sees the rectangle in its new place.
    if (pressed && !freeze)
        dragTo(point);
    if (!HitTest(point))
    {
        mouseOver = false;
        return;
    }
    // With mouseActive off, hovering leaves the cursor alone and only a pressed widget changes it.
    if ((!isStatic && mouseActive) || (!mouseActive && pressed))
        cursorActive();
    mouseOver = true;
}

void Widget::cursorActive()
{
    if (widgetCursor)
        widgetCursor->SetActive();
}

void Widget::dragTo(const IPoint& point)
{
    // The whole distance since the press is applied, not the step since the last move: pressed at
    // (210, 110) with the widget at (200, 100), a move to (240, 115) gives (230, 105).
    position = pressPosition + (point - pressPoint);
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const int W = screenWidth();
    const int H = screenHeight();
    // After a correction the press is taken again from here, so that moving back moves at once.
    auto restartPress = [&] {
        pressPoint = point;
        pressPosition = position;
    };
    // For a width of 100 on a screen 1024 wide, x stays between -50 and 974.
    if (position.x > W - halfWidth)
    {
        position.x = W - halfWidth;
        restartPress();
    }
    if (position.y > H - halfHeight)
    {
        position.y = H - halfHeight;
        restartPress();
    }
    if (position.x < -halfWidth)
    {
        position.x = -halfWidth;
        restartPress();
    }
    if (position.y < -halfHeight)
    {
        position.y = -halfHeight;
        restartPress();
    }
    rect = IRect(position.x, position.y, width, height);
}

// --- Dispatch -------------------------------------------------------------------------------------

bool Widget::DispatchMouseDown(const IPoint& point)
{
    if (!visible)
        return false;
    const IPoint local = point - position;
    // Copies of the child pointers: a handler may change the tree while it runs.
    const std::vector<std::shared_ptr<Widget>> current = children;
    // Children are drawn first to last, so the topmost is asked first. The first that accepts ends
    // the search; the widget itself is asked after its children, which may lie outside its
    // rectangle.
    for (auto child = current.rbegin(); child != current.rend(); ++child)
        if ((*child)->DispatchMouseDown(local))
            return true;
    return MouseDown(point);
}

void Widget::DispatchMouseDoubleClick(const IPoint& point)
{
    if (!visible)
        return;
    const IPoint local = point - position;
    const std::vector<std::shared_ptr<Widget>> current = children;
    for (const std::shared_ptr<Widget>& child : current)
        child->DispatchMouseDoubleClick(local);
    MouseDoubleClick(point);
}

// Unlike a press, a release is passed to each child, wherever the point lies, and none can consume
// it.
void Widget::DispatchMouseUp(const IPoint& point)
{
    if (!visible)
        return;
    const IPoint local = point - position;
    const std::vector<std::shared_ptr<Widget>> current = children;
    for (const std::shared_ptr<Widget>& child : current)
        child->DispatchMouseUp(local);
    MouseUp(point);
}

void Widget::DispatchMouseMove(const IPoint& point)
{
    if (!visible)
        return;
    const IPoint local = point - position;
    const std::vector<std::shared_ptr<Widget>> current = children;
    for (const std::shared_ptr<Widget>& child : current)
        child->DispatchMouseMove(local);
    MouseMove(point);
}

void Widget::DispatchMouseWheel(int steps)
{
    if (!visible)
        return;
    const std::vector<std::shared_ptr<Widget>> current = children;
    for (const std::shared_ptr<Widget>& child : current)
        child->DispatchMouseWheel(steps);
    MouseWheel(steps);
}

// Hidden widgets are updated too: visibility is not tested here. The parent runs before its
// children.
void Widget::UpdateAll(float dt)
{
    Update(dt);
    const std::vector<std::shared_ptr<Widget>> current = children;
    for (const std::shared_ptr<Widget>& child : current)
        child->UpdateAll(dt);
}

// --- Drawing --------------------------------------------------------------------------------------

void Widget::Render()
{
    if (!visible)
        return;
    ::Render::BeginColor(color);
    // Draw runs before the translation and so works in the parent's coordinates, like the
    // rectangle; the children and then the effects are drawn over it.
    Draw();
    ::Render::RenderDeviceInterface* device = ::Render::device;
    if (device)
    {
        device->PushMatrix();
        device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    }
    const std::vector<std::shared_ptr<Widget>> current = children;
    for (const std::shared_ptr<Widget>& child : current)
        child->Render();
    if (effects->size() > 0)
        effects->Draw();
    if (device)
        device->PopMatrix();
    ::Render::EndColor();
}

} // namespace GUI
