#pragma once
// What the two estate scenes do alike with their objects: the drawn ones in name order, sending to
// one by name and to all, drawing a sorted list with the editor's marks and the preview's
// highlight, the release of the mouse, and the end of the screensaver by the mouse.
#include <functional>
#include <string>
#include <vector>

#include "Estate/SceneEditor.h"
#include "Estate/SceneObjectKinds.h"
#include "Estate/SceneObjectMap.h"
#include "math/IPoint.h"

class Message;
class EstateObjectFactory;

// The object of the element, made by the factory, placed at its "x", "y" and "yBound" under its
// "name". A name already in the map keeps its object (the newcomer is deleted and logged as
// "<scene>: a second object ...") unless replace is set.
void PlaceSceneObject(EstateObjectFactory& factory, SceneObjectMap& objects, const rapidxml::xml_node<char>& element,
                      bool replace, const char* scene);
// The developer reload: every element placed again, replacing, except the butler and, while one
// exists, the dog (the scripts, the dialogues and the scene's notices hold them).
void ReplaceSceneObjects(EstateObjectFactory& factory, SceneObjectMap& objects,
                         const rapidxml::xml_node<char>& objectsElement, const char* scene);
// The cage's front, made under the cage's name + "Front" unless that name is taken.
void AddCageFront(SceneObjectMap& objects, const std::string& cageName, GardenObject& cage,
                  const SceneCageFrontMaker& maker);
// The cages' fronts leave the map and are deleted.
void DeleteCageFronts(SceneObjectMap& objects, const std::vector<GardenObject*>& cages);

// Every drawn object, in name order.
std::vector<GardenObject*> DrawnSceneObjects(const SceneObjectMap& objects);

// The message to the named object; a missing one is logged once ("<scene>: no object ...").
void SendToSceneObject(const SceneObjectMap& objects, const std::string& name, const Message& message,
                       const char* scene);
// Every object gets the message in name order (a copy of the list, so that one may change the map).
void ForwardToSceneObjects(const SceneObjectMap& objects, const Message& message);

// The list drawn in order, each object marked drawn. With the editor off (mode 0) an object named in
// highlight is also drawn highlighted; with it on, a selected object (by name) blinks in mode 2 and
// is highlighted in mode 1.
void DrawSceneList(const std::vector<GardenObject*>& list, const std::vector<std::string>& highlight,
                   int editorMode, const std::vector<GardenObject*>& editorSelection, float highlightTime);

// Every drawn object gets the release; the cursor turns active over an active object when allowed.
void MouseUpSceneObjects(const SceneObjectMap& objects, const IPoint& pos, bool activeCursor);

// The developer key of the scene editor: off when on (the selection and hover forgotten), else on in
// aura editing (1) with Shift held, object editing (2) without.
void ToggleSceneEditor(int& editorMode, std::vector<GardenObject*>& editorSelection, GardenObject*& editorHover);

// A press on an estate scene: it ends the screensaver (and is taken: true); else the butler sees it
// first (ScriptCharacters::ButlerKeepsScenePress) and the scene takes none while he keeps it; else
// the scene's objects take it (clickObjects) with the editor off, and with it on the editor, after
// whose change the scene saves its purchases file (savePurchases). False but for the screensaver.
bool PressEstateScene(const IPoint& pos, const char* screensaverLogLine, int editorMode, SceneEditor editor,
                      const std::function<void()>& clickObjects, const std::function<void()>& savePurchases);

// A move that ends the screensaver: not the first one, and fast (above 70000 units² a second).
bool IsScreensaverExitMove(const IPoint& lastPos, const IPoint& pos, float idleTime);
// The preview started from the game's options ends, or the logLine is logged and the window closes.
void ExitScreensaver(const char* logLine);
