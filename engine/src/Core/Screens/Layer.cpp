/*
 * Builds a tree of widgets from an XML element, then passes messages, frames and mouse input to
 * it. The same widgets are held three ways: the owned roots, a flat list in load order for
 * broadcasts, and a map by name for lookup. Drawing and mouse input share one transform, which
 * Draw applies and screenToLayer undoes except for the scale, so a change to one needs the
 * matching change in the other. Init and Deinit work as a pair, since group uploads are counted.
 */
#include "Core/Screens/Layer.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Resources/ScreenTextures.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Lua/MessageFunc.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/FPoint.h"

#include <algorithm>

namespace {

void autoUploadGroup(const std::string& group) { Core::ResourceManagerImpl::instance().AutoUploadGroup(group); }
void autoReleaseGroup(const std::string& group) { Core::ResourceManagerImpl::instance().AutoReleaseGroup(group); }

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

} // namespace

// Init and Deinit call through these pointers without a null check, so a replacement must be a
// real function.
void (*Layer::uploadGroup)(const std::string& group) = &autoUploadGroup;
void (*Layer::releaseGroup)(const std::string& group) = &autoReleaseGroup;

// The halves are integer divisions, so a width of 1025 gives a centre of 512. The centre is not
// computed again later.
Layer::Layer(const TiXmlElement* element)
    : centre(static_cast<float>(Render::logicalScreenWidth() / 2), static_cast<float>(Render::logicalScreenHeight() / 2),
             0.0f)
{
    read(element);
}

Layer::~Layer()
{
    // Only the roots are deleted here; children are in widgets too, but that list owns nothing.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        delete *root;
    delete handler;
}

// --- Reading ----------------------------------------------------------------------------------------

void Layer::read(const TiXmlElement* element)
{
    if (!element)
        return;
    // The name is read first because the range checks below log it and loadControls hands it to
    // each widget.
    name = Xml::getStringAttribute(element, "name");
    alternative = Xml::getBoolAttribute(element, "alternative");
    // Every mouse event turns its point by the angle and moves it by the position, then rounds to
    // int: an infinite angle or a position beyond the coordinate range is refused here.
    angle = Xml::getFloatAttribute(element, "angle", 0.0f);
    if (!Core::checkRange("Layer " + name + " angle", angle, -1.0e6f, 1.0e6f))
        angle = 0.0f;
    inputTransparent = Xml::getBoolAttribute(element, "inputTransparent");
    // A missing picture is reported by the resource manager and leaves an empty texture.
    if (Xml::hasAttribute(element, "background"))
        background = Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(element, "background"), true);

    // Children are handled in document order and unknown tags are passed over. Several "Controls"
    // add up, while a later "Handler" or "Script" with text replaces the earlier handler.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->ValueStr();
        const char* text = child->GetText();
        if (tag == "position")
            readPosition(child);
        else if (tag == "Resource")
            readResourceGroups(child);
        else if (tag == "Controls")
            loadControls(child, "", nullptr);
        else if (tag == "Handler" && text && *text)
            setHandler(MessageFunc::Create(text));
        else if (tag == "Script" && text && *text)
            setHandler(new LuaHandlerFunc(text));
    }
}

void Layer::readPosition(const TiXmlElement* element)
{
    const IPoint point(element);
    const std::string what = "Layer " + name + " position";
    // Both coordinates must pass, or the position stays as it was. A refused x ends the test
    // before y is looked at.
    if (Core::checkRange(what + " x", point.x, -Core::kLargestCoordinate, Core::kLargestCoordinate) &&
        Core::checkRange(what + " y", point.y, -Core::kLargestCoordinate, Core::kLargestCoordinate))
        setPosition(point);
}

void Layer::setPosition(const IPoint& point)
{
    position = math::Vector3(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f);
}

// An element without text is skipped. A group named twice is kept twice, and so is uploaded and
// released twice.
void Layer::readResourceGroups(const TiXmlElement* element)
{
    // From the first "group" on, every element names a group.
    for (const TiXmlElement* group = element->FirstChildElement("group"); group; group = group->NextSiblingElement())
        if (const char* text = group->GetText())
            resourceGroups.push_back(text);
}

void Layer::setHandler(MessageFunc* newHandler)
{
    // The old handler goes before the new one is stored, so the argument must not be the handler
    // already held.
    delete handler;
    handler = newHandler;
    if (handler)
        handler->owner = this;
}

// Goes depth first, adding a parent before its children. If A holds B and C and is followed by D,
// widgets becomes A, B, C, D while roots is A, D.
void Layer::loadControls(const TiXmlElement* controls, const std::string& parentName, GUI::Widget* parentWidget)
{
    for (const TiXmlElement* element = controls->FirstChildElement(); element; element = element->NextSiblingElement())
    {
        GUI::Widget* widget = GUI::WidgetFactory::Create(element);
        if (!widget)
        {
            // An unknown widget type: the rest of the layer still loads.
            logMessage("Unknown widget type " + element->ValueStr() + " in layer " + name + ": skipped");
            // Skipping the element also skips the controls nested in it.
            continue;
        }
        widget->setParentName(parentName);
        if (parentWidget)
            parentWidget->AddChild(widget);
        else
            roots.push_back(widget);
        addWidget(widget);
        if (const TiXmlElement* nested = element->FirstChildElement("Controls"))
            loadControls(nested, widget->getName(), widget);
    }
}

void Layer::addWidget(GUI::Widget* widget)
{
    widgets.push_back(widget);
    // A widget without a name still gets broadcasts but cannot be looked up. As parents are added
    // first, a parent wins over a child of the same name.
    if (!widget->getName().empty())
        widgetsByName.emplace(widget->getName(), widget); // the first of a name keeps it
    widget->setLayerName(name);
}

// --- Life ---------------------------------------------------------------------------------------------

void Layer::Init()
{
    // The groups are uploaded before the handler runs, so its "Init" code can count on the upload
    // having been asked for.
    for (const std::string& group : resourceGroups)
        uploadGroup(group);
    if (handler)
        (*handler)(Message("Layer", "Init"));
}

void Layer::Deinit()
{
    // The handler runs while this layer still holds its groups; releasing them first could take
    // away what it uses.
    if (handler)
        (*handler)(Message("Layer", "Deinit"));
    for (const std::string& group : resourceGroups)
        releaseGroup(group);
    // What this layer drew without a group of its own (pictures asked for by path) goes too,
    // unless the screens still shown draw it.
    Core::ScreenTextures::instance().screenLeft();
}

// --- Messages -----------------------------------------------------------------------------------------

void Layer::ProcessMessage(const Message& message)
{
    // Only the handler gets this message; BroadcastMessage is the one that goes to the widgets,
    // and it bypasses the handler.
    if (handler)
        (*handler)(message);
}

void Layer::BroadcastMessage(const Message& message)
{
    // Looping over a copy keeps the iteration valid even if a widget's reaction changes the list.
    const std::vector<GUI::Widget*> current = widgets;
    for (GUI::Widget* widget : current)
        widget->AcceptMessage(message);
}

void Layer::KeyPress(int code)
{
    // The key goes to all widgets, whether or not one is active.
    BroadcastMessage(Message("KeyPress", std::to_string(code)));
}

// --- Frame --------------------------------------------------------------------------------------------

std::vector<GUI::Widget*> Layer::rootWidgets() const { return roots; }

void Layer::Update(float dt)
{
    for (GUI::Widget* root : rootWidgets())
        root->UpdateAll(dt);
}

void Layer::Draw(float scaleFactor, float extraAngle)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (device)
    {
        device->SetMatrixMode(Render::MATRIX_WORLD);
        device->PushMatrix();
        // A layer point meets these steps from last to first: it is moved by position, then scaled
        // and turned about the centre. With centre (512, 384), position (10, 0), scale 2 and no
        // angle, (512, 384) moves to (522, 384) and lands at (532, 384).
        device->Translate(centre);
        device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle + extraAngle);
        device->ScaleUniform(scale * scaleFactor);
        device->Translate(-centre);
        device->Translate(position);
    }
    if (background)
    {
        background->Bind(0, 0);
        background->DrawAtPoint(IPoint(0, 0));
    }
    // Roots are drawn in load order over the background, so later ones lie on top; MouseDown asks
    // them in reverse to match.
    for (GUI::Widget* root : rootWidgets())
        root->Render();
    if (device)
    {
        // The world matrix is selected again in case something drawn above chose another, so that
        // the pop matches the push.
        device->SetMatrixMode(Render::MATRIX_WORLD);
        device->PopMatrix();
    }
}

// --- Mouse --------------------------------------------------------------------------------------------

IPoint Layer::screenToLayer(const IPoint& point) const
{
    math::Vector3 v(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f);
    v -= centre;
    // RotateZ takes radians, while angle is in degrees. With centre (512, 384), angle 180 and
    // position (10, 0), the point (512, 484) becomes (0, 100), turns to (0, -100) and ends at
    // (502, 284). The extra angle and scale factor given to Draw are not undone.
    v.RotateZ(-angle * kDegreesToRadians);
    v += centre - position;
    return FPoint(v.x, v.y).Rounded();
}

bool Layer::MouseDown(const IPoint& point)
{
    const IPoint local = screenToLayer(point);
    const std::vector<GUI::Widget*> current = rootWidgets();
    for (auto root = current.rbegin(); root != current.rend(); ++root)
    {
        // The topmost root that takes the press ends the search, and the true result stops the
        // screen from asking the layers below. When none takes it, activeWidget keeps its earlier
        // value.
        if ((*root)->DispatchMouseDown(local))
        {
            activeWidget = *root;
            return true;
        }
    }
    return false;
}

void Layer::MouseUp(const IPoint& point)
{
    const IPoint local = screenToLayer(point);
    const std::vector<GUI::Widget*> current = rootWidgets();
    // Unlike a press, a release goes to every root, so the one that took the press hears of it
    // even if another lies on top.
    for (auto root = current.rbegin(); root != current.rend(); ++root)
        (*root)->DispatchMouseUp(local);
}

void Layer::MouseMove(const IPoint& point)
{
    const IPoint local = screenToLayer(point);
    const std::vector<GUI::Widget*> current = rootWidgets();
    for (auto root = current.rbegin(); root != current.rend(); ++root)
        (*root)->DispatchMouseMove(local);
}

void Layer::MouseWheel(int steps)
{
    const std::vector<GUI::Widget*> current = rootWidgets();
    for (auto root = current.rbegin(); root != current.rend(); ++root)
        (*root)->DispatchMouseWheel(steps);
}

void Layer::MouseDoubleClick(const IPoint& point)
{
    const IPoint local = screenToLayer(point);
    // Double clicks go to the roots in load order, bottom first, and none of them can stop the
    // rest.
    for (GUI::Widget* root : rootWidgets())
        root->DispatchMouseDoubleClick(local);
}

// --- Lookup -------------------------------------------------------------------------------------------

GUI::Widget* Layer::getWidget(const std::string& widgetName) const
{
    // Using find avoids adding an empty entry for an unknown name, which operator[] would do.
    const auto found = widgetsByName.find(widgetName);
    return found == widgetsByName.end() ? nullptr : found->second;
}

bool Layer::hasWidget(const std::string& widgetName) const { return widgetsByName.count(widgetName) != 0; }
