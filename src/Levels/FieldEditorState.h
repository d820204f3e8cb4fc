#pragma once
// The field editor's process-wide switches and settings (the editor works on the one field): the
// toolbar's switches, the toolbar itself and the attributes each object type offers, read from
// "ISpySettings.xml" with "DevMode" on. resetFieldEditorState puts them back to their start-up
// values (tests, with the level's other process-wide values).
#include "Editors/AttributeTypes.h"
#include "Editors/EditorCell.h"

#include <vector>

extern bool editHighlight;     // "show_blick": a pulsing additive copy of the selected object
extern bool editGeneralWindow; // "show_general_window": the selected object's panel shows, takes input
extern bool editMoveTool;      // "move_object": the panel takes the mouse for moving the object
extern bool editEffectCentre;  // "cell_effect_center": the selected object's effect centre is drawn
extern std::vector<EditorCell> toolbarCells;
extern AttributeTypes typeAttributes;

void resetFieldEditorState();
