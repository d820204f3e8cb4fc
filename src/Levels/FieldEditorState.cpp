/*
 * Defines the editor's shared switches and lists. A start value changed here must also change in
 * resetFieldEditorState, which sets panelPosition as well.
 */
#include "Levels/FieldEditorState.h"

#include "Editors/AttributePanel.h"

bool editHighlight = false;
bool editGeneralWindow = true;
bool editMoveTool = false;
bool editEffectCentre = false;
std::vector<EditorCell> toolbarCells;
AttributeTypes typeAttributes;

void resetFieldEditorState()
{
    editHighlight = false;
    editGeneralWindow = true;
    editMoveTool = false;
    editEffectCentre = false;
    toolbarCells.clear();
    typeAttributes.clear();
    panelPosition = math::Vector3(200.0f, 100.0f, 0.0f);
}
