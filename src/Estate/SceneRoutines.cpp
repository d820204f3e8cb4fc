/*
 * Carries out the work the estate scenes share on a map that owns its objects: placing and
 * replacing them from XML, adding and removing cage fronts, passing on messages, drawing, and
 * handling mouse presses and the screensaver. The functions keep no state of their own and act on
 * the map, lists and editor fields the caller hands in. Because the map holds plain pointers,
 * whoever takes an object out must also delete it.
 */
#include "Estate/SceneRoutines.h"

#include <algorithm>

#include <rapidxml.hpp>

#include "Core/App/InputState.h"
#include "Core/App/Message.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Log.h"
#include "Estate/GardenObject.h"
#include "Estate/EstateObjectFactory.h"
#include "Platform/KeyCodes.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/Attributes.h"

namespace {

// The squared mouse speed (units² per second) above which a move ends the screensaver.
constexpr float kScreensaverMoveLimit = 70000.0f;

bool namedIn(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool selectedByName(const std::vector<GardenObject*>& selection, const GardenObject& object)
{
    return std::any_of(selection.begin(), selection.end(),
                       [&](GardenObject* s) { return s->GetName() == object.GetName(); });
}

} // namespace

void PlaceSceneObject(EstateObjectFactory& factory, SceneObjectMap& objects, const rapidxml::xml_node<char>& element,
                      bool replace, const char* scene)
{
    const std::string name = Xml::getStringAttribute(&element, "name");
    GardenObject* made = factory.CreateObject(Xml::getStringAttribute(&element, "type"), element, name);
    // When the factory makes nothing the map stays untouched, so even with replace set the
    // existing object of that name survives.
    if (!made)
        return;
    made->x = Xml::getFloatAttribute(&element, "x");
    made->y = Xml::getFloatAttribute(&element, "y");
    made->yBound = Xml::getFloatAttribute(&element, "yBound");
    // For a new name operator[] inserts a null entry, which the assignment at the end fills. The
    // early return needs a non-null slot, so it cannot leave a null entry behind.
    GardenObject*& slot = objects[name];
    if (slot && !replace) {
        logError(std::string(scene) + ": a second object is named \"" + name + "\"; the first one keeps the name");
        delete made;
        return;
    }
    // Deleting null does nothing, so new names and replacements share this path. After a
    // replacement, pointers to the old object held elsewhere are stale.
    delete slot;
    slot = made;
}

void ReplaceSceneObjects(EstateObjectFactory& factory, SceneObjectMap& objects,
                         const rapidxml::xml_node<char>& objectsElement, const char* scene)
{
    // "LittlePeople" is skipped even when the map has no such object, whereas a "Dog" that is
    // absent gets created.
    const auto keptCharacter = [&objects](const std::string& name) {
        return name == "LittlePeople" || (name == "Dog" && findSceneObject(objects, "Dog"));
    };
    for (const rapidxml::xml_node<char>* element = objectsElement.first_node(); element;
         element = element->next_sibling())
        if (element->type() == rapidxml::node_element && !keptCharacter(Xml::getStringAttribute(element, "name")))
            PlaceSceneObject(factory, objects, *element, true, scene);
}

void AddCageFront(SceneObjectMap& objects, const std::string& cageName, GardenObject& cage,
                  const SceneCageFrontMaker& maker)
{
    const std::string frontName = cageName + "Front";
    // Calling an empty std::function would throw, so a scene without a cage front maker leaves
    // here.
    if (objects.count(frontName) || !maker)
        return;
    if (GardenObject* front = maker(frontName, cage))
        objects[frontName] = front;
}

void DeleteCageFronts(SceneObjectMap& objects, const std::vector<GardenObject*>& cages)
{
    for (GardenObject* cage : cages) {
        // The front is found by the name the cage reports, "A" giving "AFront", so the cages must
        // still be alive and GetName must match the cageName that AddCageFront was given.
        const auto front = objects.find(cage->GetName() + "Front");
        if (front != objects.end()) {
            delete front->second;
            objects.erase(front);
        }
    }
}

std::vector<GardenObject*> DrawnSceneObjects(const SceneObjectMap& objects)
{
    std::vector<GardenObject*> drawn;
    // Entries are dereferenced without a test, so the map must not hold null pointers.
    for (const auto& entry : objects)
        if (entry.second->IsDrawn())
            drawn.push_back(entry.second);
    return drawn;
}

void SendToSceneObject(const SceneObjectMap& objects, const std::string& name, const Message& message,
                       const char* scene)
{
    if (GardenObject* target = findSceneObject(objects, name)) {
        target->AcceptMessage(message);
        return;
    }
    logOnce(std::string(scene) + ": no object \"" + name + "\" for \"" + message.getPublisher() + "\"");
}

void ForwardToSceneObjects(const SceneObjectMap& objects, const Message& message)
{
    std::vector<GardenObject*> all;
    all.reserve(objects.size());
    for (const auto& entry : objects)
        all.push_back(entry.second);
    // A handler may add or remove map entries without upsetting this loop, but each object must
    // stay alive until its turn. One added meanwhile does not get the message.
    for (GardenObject* each : all)
        each->AcceptMessage(message);
}

void DrawSceneList(const std::vector<GardenObject*>& list, const std::vector<std::string>& highlight,
                   int editorMode, const std::vector<GardenObject*>& editorSelection, float highlightTime)
{
    for (GardenObject* each : list) {
        each->SetDrawn(true);
        const bool selected = (editorMode == 1 || editorMode == 2) && selectedByName(editorSelection, *each);
        // DrawBlinking takes the place of Draw, whereas DrawHighlighted comes on top of it.
        if (selected && editorMode == 2) {
            each->DrawBlinking();
        } else if (selected) {
            each->Draw();
            each->DrawHighlighted(highlightTime);
        } else {
            // The highlight list counts here in any editor mode, so an unselected object can be
            // highlighted while the editor is on.
            each->Draw();
            if (namedIn(highlight, each->GetName()))
                each->DrawHighlighted(highlightTime);
        }
    }
}

void MouseUpSceneObjects(const SceneObjectMap& objects, const IPoint& pos, bool activeCursor)
{
    // The list is taken once, before any release is delivered, so the cursor test below covers the
    // same objects even if a handler changes what is drawn.
    const std::vector<GardenObject*> drawn = DrawnSceneObjects(objects);
    for (GardenObject* each : drawn)
        each->MouseUp(pos);
    if (!activeCursor)
        return;
    if (std::any_of(drawn.begin(), drawn.end(), [](GardenObject* each) { return each->IsActiveUnderMouse(); }))
        ShellWidgets::cursorActive();
}

void ToggleSceneEditor(int& editorMode, std::vector<GardenObject*>& editorSelection, GardenObject*& editorHover)
{
    if (editorMode != 0) {
        editorMode = 0;
        editorSelection.clear();
        editorHover = nullptr;
    } else {
        editorMode = Core::InputState::isKeyDown(Platform::VirtualKey::Shift) ? 1 : 2;
    }
}

bool IsScreensaverExitMove(const IPoint& lastPos, const IPoint& pos, float idleTime)
{
    // A last x of 0 or less counts as no earlier position, so a move starting at the left edge
    // does not end the screensaver either.
    if (lastPos.x <= 0)
        return false;
    const float dx = static_cast<float>(lastPos.x - pos.x);
    const float dy = static_cast<float>(lastPos.y - pos.y);
    // The squared distance is divided by the time once. A move of 30 by 40 gives 2500: over 0.02 s
    // that is 125000 and passes the limit, over 0.05 s it is 50000 and does not. The time test
    // comes first to rule out a division by zero.
    return idleTime > 0.00001f && (dx * dx + dy * dy) / idleTime > kScreensaverMoveLimit;
}

// The editor comes by value but holds references, so its MouseDown still changes the scene's own
// fields.
bool PressEstateScene(const IPoint& pos, const char* screensaverLogLine, int editorMode, SceneEditor editor,
                      const std::function<void()>& clickObjects, const std::function<void()>& savePurchases)
{
    if (gameInfo.IsScreenSaver()) {
        ExitScreensaver(screensaverLogLine);
        return true;
    }
    // The butler is asked before the mode is looked at, so a press he keeps reaches neither the
    // objects nor the editor.
    if (ScriptCharacters::ButlerKeepsScenePress(pos))
        return false;
    if (editorMode == 0)
        clickObjects();
    else if (editor.MouseDown(pos))
        savePurchases();
    return false;
}

void ExitScreensaver(const char* logLine)
{
    // Just one of the two messages is sent: a preview started from the game never posts
    // "CloseWindow".
    if (gameInfo.getBool("ScreensaverFromGame")) {
        Core::MessageManagerImpl::putMessage(Message("ExitScreenSaverPreview"));
        return;
    }
    logError(logLine);
    Core::MessageManagerImpl::putMessage(Message("CloseWindow"));
}
