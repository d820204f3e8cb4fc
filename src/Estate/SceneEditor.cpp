/*
 * Lets a developer select and move the objects of a scene, change their depth bounds, pick
 * purchase looks and save the result as XML. Mouse moves set the hovered object, a press turns it
 * into the selection, and drags and keys then change the selected objects in place, as DrawOverlay
 * shows. Mode 1 sends keys to the auras, mode 2 to objects and purchases. SaveScenePurchasesXml
 * works apart from the class: it reads the scene's file again, replaces the parts that come from
 * the live objects and purchases and writes the whole document back.
 */
#include "Estate/SceneEditor.h"

#include <algorithm>
#include <cmath>

#include "Core/App/InputState.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/GardenObject.h"
#include "Estate/GardenStaticTexture.h"
#include "Platform/KeyCodes.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/DevDataFolder.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace {

// The editor's keys as "KeyPress" carries them.
enum EditorKey : int {
    EditorKeyLeft = -Platform::VirtualKey::Left,
    EditorKeyUp = -Platform::VirtualKey::Up,
    EditorKeyRight = -Platform::VirtualKey::Right,
    EditorKeyDown = -Platform::VirtualKey::Down,
    EditorKeyPageUp = -Platform::VirtualKey::Prior,
    EditorKeyPageDown = -Platform::VirtualKey::Next,
    EditorKeyEscape = -Platform::VirtualKey::Escape,
    EditorKeyB = -'B',
    EditorKeyDigit0 = '0',
    EditorKeyDigit5 = '5',
};

// A yBound above this marks a background object, which the depth sort orders by rectangle.
constexpr float kBackgroundBound = 999.0f;
constexpr float kBackgroundOn = 1000.0f;

// The hover search starts from this rectangle's area: only something smaller is picked.
constexpr long long kHoverStartArea = 1000LL * 1000LL;

bool shiftHeld() { return Core::InputState::isKeyDown(Platform::VirtualKey::Shift); }

// The near edges belong to the rectangle and the far ones do not: with x 10 and width 5, 10 to 14
// are inside.
bool contains(const IRect& r, const IPoint& pos)
{
    return r.x <= pos.x && pos.x < r.x + r.width && r.y <= pos.y && pos.y < r.y + r.height;
}

long long area(const IRect& r) { return static_cast<long long>(r.width) * static_cast<long long>(r.height); }

void drawPlainRect(int x, int y, int w, int h) { Render::DrawRect(IRect(x, y, w, h)); }

void drawOutline(const IRect& r)
{
    drawPlainRect(r.x, r.y, r.width, 1);
    drawPlainRect(r.x, r.y, 1, r.height);
    drawPlainRect(r.x + r.width - 1, r.y, 1, r.height);
    drawPlainRect(r.x, r.y + r.height - 1, r.width, 1);
}

void drawDepthLine(GardenObject& object, const IRect& r)
{
    Render::BeginColor(Color(0, 0, 255, 255));
    // yBound counts from the rectangle's own y: a bound of 16 on a rectangle at 200 puts the line
    // at 216.
    drawPlainRect(r.x, static_cast<int>(object.yBound) + r.y, r.width, 1);
    Render::EndColor();
}

} // namespace

SceneEditor::SceneEditor(SceneObjectMap& objects, std::vector<ScenePurchase>& purchases, int& mode,
                         std::vector<GardenObject*>& selection, GardenObject*& hover, bool& dragging,
                         float (&dragOrigin)[2], IPoint& lastMousePos)
    : objects(objects), purchases(purchases), mode(mode), selection(selection), hover(hover), dragging(dragging),
      dragOrigin(dragOrigin), lastMousePos(lastMousePos)
{
}

// Each object is followed by its direct children, in the map's order; children of children are not
// visited. The keys that step through the scene rely on this order.
std::vector<GardenObject*> SceneEditor::PreOrder() const
{
    std::vector<GardenObject*> order;
    for (const auto& entry : objects) {
        order.push_back(entry.second);
        for (GardenObject* child : entry.second->GetChildren())
            order.push_back(child);
    }
    return order;
}

// --- Mouse ------------------------------------------------------------------------------------------

bool SceneEditor::MouseDown(const IPoint& pos)
{
    // True comes back only here, with the selection and the drag untouched.
    if (Core::InputState::isRightButtonDown())
        return true;
    dragging = true;
    lastMousePos = pos;
    // Three kinds of press: a plain one selects the hovered object or, over nothing, clears the
    // selection; Shift with Control keeps the selection and sets the grab point; Shift alone
    // selects a whole look.
    if (!shiftHeld()) {
        selection.clear();
        if (hover)
            selection.push_back(hover);
    } else if (Core::InputState::isKeyDown(Platform::VirtualKey::Control)) {
        // Stored relative to the object: a press at x 130 on an object at 100 gives 30, which
        // drawObjectMarks adds back.
        if (GardenObject* grabbed = first())
            grabbed->grabOffset = FPoint(static_cast<float>(pos.x) - grabbed->x, static_cast<float>(pos.y) - grabbed->y);
    } else {
        selectLookOfHover();
    }
    // The place before the drag, which Escape later goes back to.
    if (GardenObject* grabbed = first()) {
        dragOrigin[0] = grabbed->x;
        dragOrigin[1] = grabbed->y;
    }
    return false;
}

// The first look (purchases, looks and names in order) naming the hovered object or its parent:
// a parent brings its children and itself, otherwise the whole look is selected.
void SceneEditor::selectLookOfHover()
{
    // Cleared first, so that a press over nothing, or over an object no look names, leaves an
    // empty selection.
    selection.clear();
    for (const ScenePurchase& purchase : purchases)
        for (const Specimen& specimen : purchase.specimens)
            for (const std::string& name : specimen) {
                GardenObject* named = findSceneObject(objects, name);
                if (!named || !hover || (named != hover && !named->HasChild(hover)))
                    continue;
                if (named->HasChildren()) {
                    selection = named->GetChildren();
                    selection.push_back(named);
                } else {
                    for (const std::string& each : specimen)
                        if (GardenObject* member = findSceneObject(objects, each))
                            selection.push_back(member);
                }
                // Stopping at the first match keeps later looks that share the object from adding
                // it again.
                return;
            }
}

void SceneEditor::MouseMove(const IPoint& pos)
{
    if (dragging) {
        for (GardenObject* selected : selection) {
            // Everything selected shifts by the same step since lastMousePos, so distances within
            // the selection are kept; this method reads that point and does not advance it.
            selected->x += static_cast<float>(pos.x - lastMousePos.x);
            selected->y += static_cast<float>(pos.y - lastMousePos.y);
        }
        return;
    }
    hover = nullptr;
    long long best = kHoverStartArea;
    const auto consider = [&](GardenObject* candidate) {
        const IRect r = candidate->GetRect();
        // Among overlapping rectangles the smallest wins, and on a tie the earlier one, so a small
        // object stays reachable on top of a large one.
        if (contains(r, pos) && area(r) < best) {
            hover = candidate;
            best = area(r);
        }
    };
    for (const auto& entry : objects) {
        // An undrawn object takes its children out of the search too; the children's own IsDrawn
        // is not asked.
        if (!entry.second->IsDrawn())
            continue;
        consider(entry.second);
        for (GardenObject* child : entry.second->GetChildren())
            consider(child);
    }
}

// --- Keys -------------------------------------------------------------------------------------------

bool SceneEditor::KeyPress(int key, bool hasBKey)
{
    const bool digit = key >= EditorKeyDigit0 && key <= EditorKeyDigit5;
    if (mode == 1) {
        auraKey(key);
        return false;
    }
    if (mode != 2)
        return false;
    if (digit) {
        // In mode 2 a digit gives true even when nothing is selected, in which case no state
        // changes; every other key gives false.
        setStateOfSelectedPurchase(key - EditorKeyDigit0);
        return true;
    }
    // B, the background switch in objectKey, works only when the caller allows it through hasBKey.
    if (key == EditorKeyB && !hasBKey)
        return false;
    // objectKey uses first() without a check for B and Escape, so an empty selection must not
    // reach it.
    if (!selection.empty())
        objectKey(key);
    return false;
}

void SceneEditor::auraKey(int key)
{
    std::vector<GardenObject*> list;
    for (GardenObject* each : PreOrder())
        if (each->auraTexture && each->IsDrawn())
            list.push_back(each);
    if (list.empty())
        return;
    const int count = static_cast<int>(list.size());
    // When the first selected object is not in the list, stepping counts from entry 0: of four
    // entries, PageUp goes to 1 and PageDown to 3.
    int current = 0;
    if (GardenObject* selected = first())
        for (int i = 0; i < count; ++i)
            if (list[static_cast<std::size_t>(i)]->GetName() == selected->GetName()) {
                current = i;
                break;
            }
    GardenObject* only = selection.size() == 1 && selection.front()->auraTexture ? selection.front() : nullptr;
    switch (key) {
    case EditorKeyRight:
    case EditorKeyLeft:
        if (only)
            only->posAura.x += key == EditorKeyRight ? 1 : -1;
        break;
    case EditorKeyUp:
    case EditorKeyDown:
        if (only)
            only->posAura.y += key == EditorKeyUp ? 1 : -1;
        break;
    case EditorKeyPageDown:
        // Adding count before the remainder keeps the index from going negative: from 0 of 5 it
        // wraps to 4.
        selection = {list[static_cast<std::size_t>((current + count - 1) % count)]};
        break;
    case EditorKeyPageUp:
        selection = {list[static_cast<std::size_t>((current + 1) % count)]};
        break;
    default:
        break;
    }
}

void SceneEditor::objectKey(int key)
{
    const bool shift = shiftHeld();
    const auto moveAll = [this](float dx, float dy) {
        for (GardenObject* each : selection) {
            each->x += dx;
            each->y += dy;
        }
    };
    const auto boundAll = [this](float by) {
        for (GardenObject* each : selection)
            each->yBound += by;
    };
    switch (key) {
    case EditorKeyPageUp:
    case EditorKeyPageDown:
        cycle(key == EditorKeyPageUp);
        break;
    // With Shift the arrows move the objects by one unit; without it they change the depth bound,
    // sideways by 16 and up or down by 1.
    case EditorKeyLeft:
        shift ? moveAll(-1.0f, 0.0f) : boundAll(-16.0f);
        break;
    case EditorKeyRight:
        shift ? moveAll(1.0f, 0.0f) : boundAll(16.0f);
        break;
    case EditorKeyDown:
        shift ? moveAll(0.0f, -1.0f) : boundAll(-1.0f);
        break;
    case EditorKeyUp:
        shift ? moveAll(0.0f, 1.0f) : boundAll(1.0f);
        break;
    case EditorKeyB:
        // Only the first selected object switches, and its old bound is lost: 40 becomes 1000, and
        // the next press gives 0, not 40.
        first()->yBound = first()->yBound > kBackgroundBound ? 0.0f : kBackgroundOn;
        break;
    case EditorKeyEscape:
        // Both shifts are computed before anything moves, so the whole selection goes back by the
        // same amount: from 100 dragged to 137 it is -37. Truncation keeps it in whole units, as
        // the drag moved.
        moveAll(std::trunc(dragOrigin[0] - first()->x), std::trunc(dragOrigin[1] - first()->y));
        dragging = false;
        break;
    default:
        break;
    }
}

// Steps through the pre-order (wrapping) from the first selected object to the next drawn one; a
// scene where nothing is drawn keeps its selection.
void SceneEditor::cycle(bool forward)
{
    const std::vector<GardenObject*> order = PreOrder();
    const int count = static_cast<int>(order.size());
    const auto found = std::find(order.begin(), order.end(), first());
    // If the first selected object is not found, the search starts just outside the list, so the
    // first step lands on entry 0 going forward or on the last one going back.
    int index = found == order.end() ? (forward ? -1 : count) : static_cast<int>(found - order.begin());
    // At most one full round, so a wholly undrawn scene ends the loop; with no entries the body,
    // and its remainder by count, is not reached.
    for (int step = 0; step < count; ++step) {
        index = forward ? (index + 1) % count : (index - 1 + count) % count;
        if (order[static_cast<std::size_t>(index)]->IsDrawn()) {
            selection = {order[static_cast<std::size_t>(index)]};
            return;
        }
    }
}

void SceneEditor::setStateOfSelectedPurchase(int digit)
{
    GardenObject* selected = first();
    if (!selected)
        return;
    for (ScenePurchase& purchase : purchases) {
        const bool named = std::any_of(purchase.specimens.begin(), purchase.specimens.end(), [&](const Specimen& s) {
            return std::any_of(s.begin(), s.end(), [&](const std::string& name) {
                if (name == selected->GetName())
                    return true;
                GardenObject* parent = findSceneObject(objects, name);
                return parent && parent->HasChild(selected);
            });
        });
        // With three looks the digit 5 becomes 2; the inner max keeps the range valid for a
        // purchase without looks, whose state becomes 0.
        if (named)
            purchase.state = std::clamp(digit, 0, std::max(0, specimenCount(purchase) - 1));
    }
}

// --- Overlay ----------------------------------------------------------------------------------------

void SceneEditor::DrawOverlay()
{
    const int screenHeight = Render::device ? Render::device->GetScreenHeight() : Render::logicalScreenHeight();
    Render::BindFont("arial");
    Render::PrintStringXY(50, 580, "EDITOR MODE", 1.0f);
    if (GardenObject* selected = first()) {
        Render::device->EnableTexturing(false);
        for (GardenObject* each : selection)
            drawObjectMarks(*each);
        Render::device->EnableTexturing(true);
        drawFacts(*selected, screenHeight);
        const IPoint mouse = Core::InputState::getMousePos();
        Render::PrintStringXY(255, screenHeight - 35,
                              "Mouse position:" + std::to_string(mouse.x) + " ; " + std::to_string(mouse.y), 1.0f);
    }
    if (hover) {
        Render::device->EnableTexturing(false);
        const IRect r = hover->GetRect();
        Render::BeginColor(Color(0, 255, 0, 200));
        drawOutline(r);
        Render::EndColor();
        drawDepthLine(*hover, r);
        Render::device->EnableTexturing(true);
    }
}

void SceneEditor::drawObjectMarks(GardenObject& object)
{
    const IRect r = object.GetRect();
    drawOutline(r);
    drawDepthLine(object, r);
    Render::BeginColor(Color(255, 0, 0, 255));
    const float grabX = object.grabOffset.x + object.x;
    const float grabY = object.grabOffset.y + object.y;
    drawPlainRect(static_cast<int>(grabX), static_cast<int>(grabY - 5.0f), 1, 10);
    drawPlainRect(static_cast<int>(grabX - 5.0f), static_cast<int>(grabY - 1.0f), 10, 1);
    Render::EndColor();
}

void SceneEditor::drawFacts(GardenObject& object, int screenHeight)
{
    const IRect r = object.GetRect();
    Render::PrintStringXY(255, screenHeight - 80, object.yBound > kBackgroundBound ? "Background object" : "Normal object",
                          1.0f);
    Render::PrintStringXY(255, screenHeight - 50,
                          "Object name:" + object.GetName() + ", " + std::to_string(r.x) + "; " + std::to_string(r.y) +
                              "; " + std::to_string(r.width) + "; " + std::to_string(r.height),
                          1.0f);
    Render::PrintStringXY(255, screenHeight - 65, "yBound:" + FloatToString(object.yBound), 1.0f);
    // The pointer cast gives null for other object kinds, so the aura line is printed for pictures
    // only.
    if (mode == 1 && object.auraTexture && dynamic_cast<GardenStaticTexture*>(&object))
        Render::PrintStringXY(255, screenHeight - 92, "Aura: " + object.texAuraID, 1.0f);
}

// --- The writer -------------------------------------------------------------------------------------

namespace {

void rewriteObjectElements(TiXmlElement& root, const SceneObjectMap& objects)
{
    TiXmlElement* objectsElement = root.FirstChildElement("Objects");
    if (!objectsElement)
        return;
    // The walk follows the file, not the map: a live object without an element here is not added
    // to the file.
    for (TiXmlElement* element = objectsElement->FirstChildElement("Object"); element;
         element = element->NextSiblingElement("Object")) {
        const std::string name = Xml::getStringAttribute(element, "name");
        GardenObject* live = findSceneObject(objects, name);
        if (!live) {
            ReportAssertionFailure("Scene editor",
                                   "Not find object name= \"" + name + "\" (On save Premium\\Purchase.xml", __FILE__,
                                   __LINE__);
            // The element is left as it was read, so its data is not lost in the save.
            continue;
        }
        // The attributes stay: what the object does not write survives the save.
        element->Clear();
        live->WriteXml(element);
    }
}

void rewritePurchases(TiXmlElement& root, const std::vector<ScenePurchase>& purchases)
{
    TiXmlElement* purchasesElement = root.FirstChildElement("Purchases");
    // InsertEndChild stores a copy of the element passed in, so work goes on with the returned
    // pointer into the document.
    if (!purchasesElement)
        purchasesElement = root.InsertEndChild(TiXmlElement("Purchases"))->ToElement();
    // The list is rebuilt from memory, unlike the objects: extra attributes or elements inside it
    // do not survive, and the chosen state is not written.
    purchasesElement->Clear();
    for (const ScenePurchase& purchase : purchases) {
        TiXmlElement* purchaseElement = purchasesElement->InsertEndChild(TiXmlElement("Purchase"))->ToElement();
        purchaseElement->SetAttribute("name", purchase.name);
        purchaseElement->SetAttribute("buyPause", FloatToString(purchase.buyPause));
        for (const Specimen& specimen : purchase.specimens) {
            TiXmlElement* specimenElement = purchaseElement->InsertEndChild(TiXmlElement("Specimen"))->ToElement();
            for (const std::string& name : specimen)
                specimenElement->InsertEndChild(TiXmlElement("Object"))->ToElement()->SetAttribute("name", name);
        }
    }
}

} // namespace

bool SaveScenePurchasesXml(const std::string& file, const SceneObjectMap& objects,
                           const std::vector<ScenePurchase>& purchases, const char* scene)
{
    const std::string readPath = DevDataReadPath(file);
    Xml::TiXmlDocument document;
    // A document that cannot be read ends the save before any write, since the objects' elements
    // are rewritten in place and need it.
    if (!document.LoadFile(readPath) || !document.RootElement()) {
        logError(std::string(scene) + ": \"" + readPath + "\" could not be read; the editor saved nothing");
        return false;
    }
    rewriteObjectElements(*document.RootElement(), objects);
    rewritePurchases(*document.RootElement(), purchases);
    Xml::TiXmlPrinter printer;
    document.Accept(&printer);
    if (!WriteDevDataFile(file, printer.Str())) {
        logError(std::string(scene) + ": \"" + file + "\" was not written into the developer data folder");
        return false;
    }
    logMessage(std::string(scene) + ": saved \"" + DevDataFolder() + file + "\"");
    return true;
}
