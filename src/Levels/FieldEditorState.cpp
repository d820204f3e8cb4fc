#include "Levels/FieldEditorState.h"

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
}
