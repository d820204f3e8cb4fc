#pragma once
// The developer's scene editor that the garden and the hall share: picking objects with the mouse
// or by cycling through the scene, dragging and nudging them, changing their depth offset, aura
// offset and grab point, switching a purchase to another look, the overlay that shows the
// selection, and writing the objects and purchases back into a purchases file.
//
// The editor holds no state of its own: it works on the scene's fields, which it is given by
// reference for the length of one call (the scenes keep their fields public for the characters and
// the tests). Mode 0 is off, 1 aura editing, 2 object editing.
#include <string>
#include <vector>

#include "Estate/SceneObjectMap.h"
#include "Estate/ScenePurchase.h"
#include "math/IPoint.h"

class GardenObject;

class SceneEditor
{
public:
    SceneEditor(SceneObjectMap& objects, std::vector<ScenePurchase>& purchases, int& mode,
                std::vector<GardenObject*>& selection, GardenObject*& hover, bool& dragging, float (&dragOrigin)[2],
                IPoint& lastMousePos);

    // A press with the editor on. True when the right button is held: the caller saves, nothing else
    // happens. Otherwise the drag begins and the selection follows the hover (with Shift the hovered
    // object's purchase look; with Shift and Ctrl the grab point moves to the press).
    bool MouseDown(const IPoint& pos);
    // While dragging the selection follows the mouse; otherwise the hover is searched. The caller
    // stores pos as the last mouse position afterwards.
    void MouseMove(const IPoint& pos);

    // The editor's own keys ("KeyPress" codes: characters positive, virtual keys negated). hasBKey:
    // B toggles the first selected object between background (1000) and normal (0) depth. True when
    // the key was a digit 0 to 5 (the garden then sends "InitMegatree").
    bool KeyPress(int key, bool hasBKey);

    // "EDITOR MODE", the selection's outlines, depth lines, grab crosses and the first selected
    // object's facts, and the hover's outline.
    void DrawOverlay();

    // Every map object followed by its children, in order: the order of Page Up and Page Down.
    std::vector<GardenObject*> PreOrder() const;

private:
    void auraKey(int key);
    void objectKey(int key);
    void setStateOfSelectedPurchase(int digit);
    void cycle(bool forward);
    void selectLookOfHover();
    GardenObject* first() const { return selection.empty() ? nullptr : selection.front(); }
    void drawObjectMarks(GardenObject& object);
    void drawFacts(GardenObject& object, int screenHeight);

    SceneObjectMap& objects;
    std::vector<ScenePurchase>& purchases;
    int& mode;
    std::vector<GardenObject*>& selection;
    GardenObject*& hover;
    bool& dragging;
    float (&dragOrigin)[2];
    IPoint& lastMousePos;
};

// The editor's writer: the purchases file read (the developer data folder's copy first), every
// "Object" element with a live object emptied of its children and rewritten by the object (the
// attributes it does not write are kept; an element without a live object is reported and kept),
// the "Purchases" element rebuilt from the records, and the document written into the developer
// data folder. False, reported, when the file cannot be read or written.
bool SaveScenePurchasesXml(const std::string& file, const SceneObjectMap& objects,
                           const std::vector<ScenePurchase>& purchases, const char* scene);
