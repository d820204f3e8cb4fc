-- The developer drop lists ("DevMode" only). The hidden-object layer's handler opens them on
-- "PushCombobox" (the attribute panel's group row: the level's groups, filled by the field; the
-- choice goes back to the field, which sets the object's group) and "PushCombobox2" (edit
-- the names of a group; "Save" hands them back, here to the list itself, so that this handler
-- sees and logs each name), "PushLayerEditGroup" (the group and pair editor, F6 in the level
-- editor, filled by the level) and "PushLayerLocalization" (the names editor, F7).
local demoNames = {"chair"}

local function openDropList(layerName, parent, command, entries)
    local list = GUI:getLayer(layerName):getWidget(layerName)
    local init = Message("Init")
    init:getVariables():setWidget("parent", parent or list)
    init:getVariables():setString("command", command)
    list:AcceptMessage(init)
    for _, entry in ipairs(entries) do
        list:AcceptMessage(Message("AddItem", entry))
    end
    Screen:pushLayer(layerName)
    WriteLog("editors: " .. layerName .. " opened with " .. #entries .. " entries")
end

-- The hidden-object layer's part: true when the message was an editor's.
function EditorDevModeMessage(message, level)
    if not gameInfo:getBool("DevMode") then
        return false
    end
    if message:is("PushCombobox") then
        -- The field has filled the list with the level's groups, its own command and itself as
        -- the one told of the choice: the list is only shown.
        Screen:pushLayer("Combobox1")
        WriteLog("editors: Combobox1 opened")
    elseif message:is("PushCombobox2") then
        openDropList("Combobox2", nil, "", demoNames)
    elseif message:is("PushLayerEditGroup") then
        Screen:pushLayer("EditGroup")
        level:AcceptMessage(Message("InitGroupEditor"))
        WriteLog("editors: group editor opened")
    elseif message:is("PushLayerLocalization") then
        Screen:pushLayer("Localization")
        GUI:getLayer("Localization"):getWidget("LocalEditorWidget"):AcceptMessage(Message("Init"))
        WriteLog("editors: names editor opened")
    else
        return false
    end
    return true
end

-- The drop lists' layers. The editor widgets post every message they handle (keys, commands,
-- the rows' "Activate", the names handed back): the ones not named here are accepted quietly.
function EditorListsHandler(message)
    if message:is("PopLayer") then
        Screen:popLayer()
        WriteLog("editors: drop list closed, top layer " .. Screen:getMainLayerName())
    elseif message:is("Command", "Close") or message:is("Command", "cell_save_exit") then
        Screen:popLayer()
    elseif message:is("PushCombobox2") then
        -- The group editor's names editor: the editor has filled the list with the object's names.
        Screen:pushLayer("Combobox2")
    elseif message:is("Command", "Save") then
        GUI:getLayer("Combobox2"):getWidget("Combobox2"):AcceptMessage(Message("Save"))
    elseif message:is("NamesAdd") then
        WriteLog("editors: name " .. message:getData())
    end
end
