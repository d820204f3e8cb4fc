// The garden's side of the scene editor (Estate/SceneEditor.h): its keys, its overlay and its
// writer. The garden has the B key; its digit keys send "InitMegatree" to the garden itself, which
// nothing handles.
#include "Garden/Garden.h"

#include "Estate/SceneEditor.h"

SceneEditor Garden::editor()
{
    return SceneEditor(objects, purchases, editorMode, editorSelection, editorHover, dragging, dragOrigin,
                       lastMousePos);
}

void Garden::EditorKeyPress(int key)
{
    if (editor().KeyPress(key, true))
        AcceptMessage(Message("InitMegatree"));
}

void Garden::DrawEditorOverlay() { editor().DrawOverlay(); }

void Garden::SavePurchasesXml() { SaveScenePurchasesXml("Garden_Purchases.xml", objects, purchases, "Garden"); }
