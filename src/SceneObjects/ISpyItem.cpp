/*
 * Holds what the scene's objects share: reading an object from its XML node, placing and drawing
 * its picture, pixel-exact hits, fading, names, sparkles and the description the editor saves. The
 * constructor fills the state in; each frame Update advances the fade and refreshes the shift
 * taken from the parent, and Draw uses both. Messages go two ways: AcceptMessage starts the fade
 * of a linked shade, while the sparkle methods send theirs to the field. The description is a
 * separate XML element, which storeNames and getDescription bring up to date.
 */
#include "SceneObjects/ISpyItem.h"

#include "Core/Util/InputLimits.h"
#include "Core/Util/Parse.h"
#include "Levels/ISpyField.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/ObjectAttributes.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "math/CheckedMath.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <tinyxml.h>

#include <cmath>

// 1 selects the names read from "text1"; any other value selects those from "text0".
int namesLanguage = 1;

namespace {

// Positions beyond this are refused by the reader: the hit test and the drawing add and round them.
constexpr int kLargestCoordinate = 1000000;

// An out-of-range number becomes 0, so the object is still created, at the edge of the scene's
// frame on that axis.
int coordinate(const rapidxml::xml_node<char>* node, const char* name)
{
    const int value = ParseInt(attributeText(node, name).c_str());
    return Core::checkRange("Scene object " + std::string(name), value, -kLargestCoordinate, kLargestCoordinate)
               ? value
               : 0;
}

// Element names and attributes, recursively; text content is not copied.
void copyElement(const rapidxml::xml_node<char>* from, TiXmlElement& to)
{
    // Strings are built from pointer and length, so the copy does not rely on a terminating zero
    // in the parser's buffer.
    for (auto* a = from->first_attribute(); a; a = a->next_attribute())
        to.SetAttribute(std::string(a->name(), a->name_size()), std::string(a->value(), a->value_size()));
    for (auto* child = from->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        TiXmlElement copy(std::string(child->name(), child->name_size()));
        copyElement(child, copy);
        to.InsertEndChild(copy);
    }
}

// Rounding with halves away from zero; false for a point no picture can hold (not a number,
// infinities, far outside any scene).
bool roundPoint(const FPoint& p, IPoint& out)
{
    // The limit is 4,000,000, which an int holds easily. The tests are written as "not less than"
    // because a comparison with a not-a-number is false, so such a value is refused too.
    const float limit = static_cast<float>(kLargestCoordinate) * 4.0f;
    if (!(std::fabs(p.x) < limit) || !(std::fabs(p.y) < limit))
        return false;
    out = p.Rounded();
    return true;
}

} // namespace

bool hasNameText(const rapidxml::xml_node<char>* node)
{
    return node && (node->first_node("text0") || node->first_node("text1"));
}

ISpyItem::ISpyItem() : description(std::make_unique<TiXmlElement>("picture")) {}

ISpyItem::ISpyItem(rapidxml::xml_node<char>* node, ISpyField* owner)
    : description(std::make_unique<TiXmlElement>("picture")), field(owner)
{
    const std::string textureId = attributeText(node, "textureId");
    if (field && !textureId.empty())
        texture = field->getTexture(textureId);
    position = IPoint(coordinate(node, "x"), coordinate(node, "y"));
    center = position + halfSize();
    angle = attributeFloat(node, "angle", 0.0f);
    xZoom = attributeFloat(node, "xZoom", 1.0f);
    yZoom = attributeFloat(node, "yZoom", 1.0f);
    // The file gives 0 to 255, the item keeps 0 to 1: 51 becomes 0.2.
    alpha = attributeFloat(node, "alpha", 255.0f) / 255.0f;
    // Must be read before readAttributes, which compares the parent and shade links with it.
    objectId = attributeText(node, "objectId");
    startCenter = center;
    // Only developer mode copies the node into the description; otherwise that starts as a bare
    // "picture" element.
    const bool devMode = gameInfo.getBool("DevMode");
    if (devMode && node)
        copyElement(node, *description);
    readAttributes(node ? node->first_node("attributes") : nullptr);
    // Until readPointsInTexture supplies others, sparkles have one place to appear: half the size
    // in from the corner, which is the object's center.
    pointsInTexture.push_back(halfSize());
    readNames(node);
    if (devMode && !names[0].empty())
        description->SetAttribute("name", names[0].front());
}

// Defined here, where tinyxml.h is included, because the unique_ptr needs the complete
// TiXmlElement to delete it.
ISpyItem::~ISpyItem() = default;

// Reads the links to other objects. For a "Shade" the parent is also the object whose finding
// fades it, unless a "shade" attribute names another. Links to the object itself are dropped: a
// parent link would recurse without end in TransformChildPoint, and a shade link would make the
// object fade on its own messages.
void ISpyItem::readAttributes(rapidxml::xml_node<char>* attributes)
{
    type = attributeText(attributes, "type");
    const std::string parentText = attributeText(attributes, "parentID");
    if (type == "Shade")
        shadeLink = parentText;
    if (parentText != objectId)
        parentId = parentText;
    if (Xml::hasAttribute(attributes, "shade"))
        shadeLink = attributeText(attributes, "shade");
    if (shadeLink == objectId)
        shadeLink.clear();
    rotateWithParent = attributeFlag(attributes, "rotate_with_parent");
    groupName = attributeText(attributes, "gr0_name");
}

// Each "text0" or "text1" child adds one entry, in file order, so entries of the two lists can be
// matched by index. The "name" attribute is a fallback for the first list only, used when that
// list is still empty.
void ISpyItem::readNames(rapidxml::xml_node<char>* node)
{
    if (!node)
        return;
    const char* const elements[2] = {"text0", "text1"};
    for (int language = 0; language < 2; ++language)
    {
        if (!node->first_node(elements[language]))
            continue;
        names[language].clear();
        for (auto* text = node->first_node(elements[language]); text; text = text->next_sibling(elements[language]))
            names[language].push_back(attributeText(text, "value"));
    }
    const std::string name = attributeText(node, "name");
    if (names[0].empty() && !name.empty())
        names[0].push_back(name);
}

int ISpyItem::pictureWidth() const
{
    return texture ? texture->getBitmapRect().width : 0;
}

int ISpyItem::pictureHeight() const
{
    return texture ? texture->getBitmapRect().height : 0;
}

// --- Drawing ------------------------------------------------------------------------------------

void ISpyItem::DrawRaw()
{
    if (!texture)
        return;
    texture->Bind(0, 0x500);
    Render::DrawRect(texture->getTextureRect());
}

void ISpyItem::DrawPicture()
{
    if (texture)
        texture->DrawAtPoint(IPoint(0, 0));
}

void ISpyItem::DrawPictureCentered()
{
    if (texture)
        texture->DrawAtPoint(IPoint(-pictureWidth() / 2, -pictureHeight() / 2));
}

// Leaves two matrices on the stack, and the caller has to pop both. The outer one holds the
// position and the parent's shift, the inner one adds the object's own turn and zoom.
void ISpyItem::pushPictureTransform()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(1);
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    if (!parentId.empty())
    {
        const math::Vector3 offset(parentTransform.x, parentTransform.y, 0.0f);
        device.Translate(offset);
        // Without this flag parentTransform is a plain shift. With it, x and y are the point to
        // turn about and z the angle: moving there, turning and moving back leaves that point
        // where it was.
        if (rotateWithParent)
        {
            device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), parentTransform.z);
            device.Translate(math::Vector3(-offset.x, -offset.y, 0.0f));
        }
    }
    device.PushMatrix();
    // Turn and zoom are made about center, so the way there is undone afterwards. The zoom
    // divides: an xZoom of 2 draws the picture at half its width.
    const math::Vector3 half(static_cast<float>(center.x - position.x), static_cast<float>(center.y - position.y), 0.0f);
    device.Translate(half);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    device.Scale(1.0f / xZoom, 1.0f / yZoom, 1.0f);
    device.Translate(math::Vector3(-half.x, -half.y, 0.0f));
}

void ISpyItem::Draw()
{
    Render::device->SetMatrixMode(1);
    // The two factors multiply: a half-faded object with an alpha of 0.5 is drawn at 0.25.
    Render::BeginAlpha(fade * alpha);
    pushPictureTransform();
    DrawPicture();
    Render::device->PopMatrix();
    Render::EndAlpha();
    Render::device->PopMatrix();
    // Drawn after both pops and outside the alpha, so these effects follow neither the object's
    // matrix nor its fade.
    effects.Draw();
}

// --- Hit test, update, messages -----------------------------------------------------------------

bool ISpyItem::HitTest(const IPoint& p)
{
    if (!texture)
        return false;
    FPoint d = FPoint(p) - FPoint(center);
    d = d.Rotated(-angle * math::PI / 180.0f);
    d.x /= xZoom;
    d.y /= yZoom;
    IPoint q;
    // A zoom of 0 makes the division above infinite or not a number; such a point counts as a miss
    // instead of being turned into an integer.
    if (!roundPoint(FPoint(center) + d, q))
        return false;
    return !texture->isTransparentAt(q.x - position.x, q.y - position.y);
}

void ISpyItem::Update(float dt)
{
    // The fade loses dt a frame, so going from 1 to 0 takes one second when dt is in seconds. The
    // last step can overshoot, as 0.01 - 0.016 does, and is brought back to 0.
    if (fading == 1)
    {
        if (fade > 0.001f)
            fade -= dt;
        if (fade < 0.0f)
            fade = 0.0f;
    }
    // Fetched anew every frame, so the child keeps up with a parent that moves.
    if (!parentId.empty() && parent)
    {
        const IPoint point = rotateWithParent ? position : GetPosition();
        parentTransform = parent->TransformChildPoint(FPoint(point), true);
    }
}

void ISpyItem::AcceptMessage(const Message& message)
{
    // Without the check for an empty link, an unlinked object would react to any message with
    // empty data.
    if (shadeLink.empty() || message.getData() != shadeLink)
        return;
    if (message.is("OnFindISpyItem"))
        fading = 1;
    else if (message.is("HideShadow"))
    {
        // Setting the strength to 0 as well skips the gradual fade: the object is gone at the next
        // draw.
        fading = 1;
        fade = 0.0f;
    }
}

// Both arguments are ignored here: the item adds no movement of its own and passes the question up
// with its own position. A chain of such items therefore ends in a zero shift.
math::Vector3 ISpyItem::TransformChildPoint(FPoint, bool)
{
    // The field links no parent chain that loops back on itself.
    if (parentId.empty() || !parent)
        return math::Vector3(0.0f, 0.0f, 0.0f);
    return parent->TransformChildPoint(FPoint(GetPosition()), rotateWithParent);
}

IRect ISpyItem::GetRect() const
{
    return IRect(position.x, position.y, pictureWidth(), pictureHeight());
}

// The displacement is taken before position is overwritten. startCenter moves by it and so keeps
// its distance from the object: a move from (10, 10) to (15, 30) adds (5, 20).
void ISpyItem::setPosition(const IPoint& p)
{
    const IPoint d = p - position;
    position = p;
    center = p + halfSize();
    startCenter = startCenter + d;
}

// --- Names --------------------------------------------------------------------------------------

int ISpyItem::getNameCount() const
{
    return static_cast<int>(names[namesLanguage == 1 ? 1 : 0].size());
}

// -1 stands for the current language. An empty list gives an empty string, with no fallback to the
// other language.
std::string ISpyItem::getName(int language) const
{
    const std::vector<std::string>& list = names[(language == -1 ? namesLanguage : language) == 1 ? 1 : 0];
    return list.empty() ? std::string() : list.front();
}

std::string ISpyItem::getRandomName() const
{
    const std::vector<std::string>& list = names[namesLanguage == 1 ? 1 : 0];
    if (list.empty())
        return std::string();
    if (list.size() == 1)
        return list.front();
    // With several names the first, which getName returns, is left out: 4 names give 3 variants
    // and an index from 1 to 3.
    const int variants = static_cast<int>(list.size()) - 1;
    return list[static_cast<std::size_t>(1 + math::RandomInt(variants))];
}

// --- Sparkles -----------------------------------------------------------------------------------

void ISpyItem::readPointsInTexture(rapidxml::xml_node<char>* node)
{
    // Without any such element the default point set by the constructor stays in use.
    if (!node || !node->first_node("PointInTex"))
        return;
    pointsInTexture.clear();
    for (auto* point = node->first_node("PointInTex"); point; point = point->next_sibling("PointInTex"))
    {
        const int x = ParseInt(attributeText(point, "x").c_str());
        const int y = ParseInt(attributeText(point, "y").c_str());
        // A point is an offset inside the object's picture: one beyond any picture is refused.
        constexpr int kFar = Core::kLargestCoordinate;
        // Refused points are skipped one by one. If all of them are, the list stays empty and
        // sendGlitter returns false.
        if (!Core::checkRange("glitter point x of " + objectId, x, -kFar, kFar)
            || !Core::checkRange("glitter point y of " + objectId, y, -kFar, kFar))
            continue;
        pointsInTexture.emplace_back(x, y);
    }
}

std::vector<IPoint> ISpyItem::getGlitterPoints() const
{
    std::vector<IPoint> points;
    // The sum is clamped at the integer limits, since overflow of a signed int is undefined.
    for (const IPoint& p : pointsInTexture)
        points.push_back(math::saturatingAdd(position, p));
    return points;
}

bool ISpyItem::RunGlitter(const std::string& effectName)
{
    return sendGlitter(effectName, objectId);
}

// Asks the field for a sparkle at a randomly chosen point. The result only tells whether there was
// a point to use: it is true even without a field to send to. The data can differ from the id,
// which therefore travels as a variable of its own.
bool ISpyItem::sendGlitter(const std::string& effectName, const std::string& data)
{
    if (pointsInTexture.empty())
        return false;
    const int count = static_cast<int>(pointsInTexture.size());
    const int index = math::RandomInt(count);
    Message message("RunGlitter", data);
    message.getVariables().setString("objectId", objectId);
    message.getVariables().setPoint("effPos", math::saturatingAdd(position, pointsInTexture[static_cast<std::size_t>(index)]));
    message.getVariables().setString("effName", effectName);
    if (field)
        field->AcceptMessage(message);
    return true;
}

void ISpyItem::KillGlitter()
{
    Message message("KillGlitter", objectId);
    message.getVariables().setString("objectId", objectId);
    if (field)
        field->AcceptMessage(message);
}

// --- Description for the editor -----------------------------------------------------------------

TiXmlElement* ISpyItem::getDescription()
{
    // Names are collected first and removed after the loop, because removing an attribute would
    // delete the one the loop is standing on.
    std::vector<std::string> drop;
    for (TiXmlAttribute* a = description->FirstAttribute(); a; a = a->Next())
    {
        const std::string name = a->Name();
        const std::string value = a->ValueStr();
        // An angle of 0, zooms of 1 and an alpha of 255 are what the constructor assumes when the
        // attribute is absent, so leaving them out changes nothing on reading back. The
        // coordinates are tested first and so stay even when empty.
        if (name == "x" || name == "y")
            a->SetValue(std::to_string(ParseInt(value.c_str())));
        else if (name == "enabled" || name == "color" || name == "visible")
            drop.push_back(name);
        else if (name == "angle" && ParseFloat(value.c_str()) == 0.0f)
            drop.push_back(name);
        else if ((name == "xZoom" || name == "yZoom") && ParseFloat(value.c_str()) == 1.0f)
            drop.push_back(name);
        else if (name == "alpha" && (value == "255" || value.empty()))
            drop.push_back(name);
        else if (value.empty())
            drop.push_back(name);
    }
    for (const std::string& name : drop)
        description->RemoveAttribute(name);
    // The element still belongs to the item; the caller must not delete it.
    return description.get();
}

void ISpyItem::storeNames()
{
    // Old name elements go first, so that storing twice does not double them.
    for (const char* element : {"text0", "text1"})
        while (TiXmlElement* child = description->FirstChildElement(element))
            description->RemoveChild(child);
    // English pads to the other list's length; it never shrinks (that would drop English names).
    if (names[1].size() < names[0].size())
        names[1].resize(names[0].size());
    const char* const elements[2] = {"text0", "text1"};
    for (int language = 0; language < 2; ++language)
        for (const std::string& name : names[language])
        {
            TiXmlElement text(elements[language]);
            text.SetAttribute("value", name);
            description->InsertEndChild(text);
        }
    if (!groupName.empty())
    {
        // An existing element is reused to keep its other settings. InsertEndChild stores a copy
        // and returns it, so the attribute has to be set on the returned element.
        TiXmlElement* attributes = description->FirstChildElement("attributes");
        if (!attributes)
            attributes = description->InsertEndChild(TiXmlElement("attributes"))->ToElement();
        attributes->SetAttribute("gr0_name", groupName);
    }
    description->SetAttribute("name", getName(0));
}
