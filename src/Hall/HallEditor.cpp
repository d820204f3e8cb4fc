// The hall's side of the scene editor (Estate/SceneEditor.h): its keys, its overlay and its writer.
// The hall has no B key, and its digit keys change a purchase's state without a message.
#include "Hall/Hall.h"

#include "Estate/SceneEditor.h"

SceneEditor Hall::editor()
{
    return SceneEditor(objects, purchases, editorMode, editorSelection, editorHover, dragging, dragOrigin,
                       lastMousePos);
}

void Hall::EditorKeyPress(int key) { editor().KeyPress(key, false); }

void Hall::DrawEditorOverlay() { editor().DrawOverlay(); }

void Hall::SavePurchasesXml() { SaveScenePurchasesXml(purchasesFile(), objects, purchases, "Hall"); }
