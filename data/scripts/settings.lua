-- The options and player-profile screens' script: run by their layer file before the layers are
-- made. Every change reaches the game state at once and the saved game is written, so nothing is
-- lost if the program ends abruptly.

local function SettingsLog(text)
    WriteLog("settings: " .. text)
end

-- The volumes the options screen shows, with their defaults when the player never set them.
local volumes = {
    music = {key = "MusicVolume", default = 100, apply = function(v) Sound:SetMusicVolume(v) end},
    sound = {key = "SoundVolume", default = 100, apply = function(v) Sound:SetSoundVolume(v) end},
    ambience = {key = "SoundEnvironment", default = 40, apply = function(v) Sound:SetAmbienceVolume(v) end},
}

-- Gives the sound manager the stored volumes (at start and after a change).
function ApplyStoredVolumes()
    for _, volume in pairs(volumes) do
        volume.apply(gameInfo:getGlobalInt(volume.key, volume.default))
    end
end

local function ShowVolumes(layer)
    for name, volume in pairs(volumes) do
        local value = gameInfo:getGlobalInt(volume.key, volume.default)
        layer:getWidget(name):AcceptMessage(Message("SetPos", tostring(value)))
    end
end

-- The developer list's pick: every volume to that percentage.
function OptionsVolumePreset(value)
    for _, volume in pairs(volumes) do
        gameInfo:setGlobalInt(volume.key, tonumber(value))
    end
    ApplyStoredVolumes()
    ShowVolumes(GUI:getLayer("OptionsScreen"))
    SettingsLog("every volume " .. value)
end

function OptionsScreenHandler(message)
    local layer = GUI:getLayer("OptionsScreen")
    local publisher = message:getPublisher()
    if message:is("Layer", "Init") then
        SettingsLog("options shown")
        local full = gameInfo:getBool("FullScreen") and "1" or "0"
        layer:getWidget("fullscreen"):AcceptMessage(Message("SetState", full))
        ShowVolumes(layer)
        if gameInfo:getBool("DevMode") then
            layer:getWidget("presets"):AcceptMessage(Message("SwitchMode"))
        end
    elseif message:is("fullscreen", "press") then
        local on = message:getIntegerParam() == 1
        gameInfo:setBool("FullScreen", on)
        if on then SetFullscreenMode() else SetWindowedMode() end
        SettingsLog("full screen " .. tostring(on))
        gameInfo:Save()
    elseif volumes[publisher] ~= nil and message:getData() == "" then
        local volume = volumes[publisher]
        gameInfo:setGlobalInt(volume.key, message:getIntegerParam())
        volume.apply(message:getIntegerParam())
        SettingsLog(publisher .. " volume " .. message:getIntegerParam())
    elseif message:is("back", "press") then
        gameInfo:Save()
        Screen:popLayer()
    end
end

-- The start values of a new profile: the game state calls this for every player it makes
-- (AddNewPlayer), once its own defaults are set and the player is active. The demo shows its own
-- cursor (start.lua), and a new player keeps it: the cursor option is per player.
function SetStartParameters()
    gameInfo:setCustomCursor(true)
    SettingsLog("start parameters for " .. gameInfo:getName())
end

-- The player list is filled from the game state once; afterwards this screen changes both together.
local playersListed = false

-- "Player 1", "Player 2" ...: the first such name no profile has (the menu names a first player so).
function FreePlayerName()
    local n = 1
    while gameInfo:isPlayerExist("Player " .. n) do
        n = n + 1
    end
    return "Player " .. n
end

-- The name typed into the name field, or a free one when the field is empty.
local function ChosenName(layer)
    local typed = layer:getWidget("name"):QueryState(Message("Text")):getData()
    if typed == "" then
        return FreePlayerName()
    end
    return typed
end

local function CurrentPlayer(list)
    return list:QueryState(Message("CurrentItem")):getData()
end

-- After every change: the active player follows the list, the field suggests a free name and the
-- saved game is written.
local function AfterChange(layer, list)
    local current = CurrentPlayer(list)
    if current ~= "" then
        gameInfo:setActivePlayer(current)
    end
    layer:getWidget("name"):AcceptMessage(Message("Set", FreePlayerName()))
    gameInfo:Save()
end

function PlayersScreenHandler(message)
    local layer = GUI:getLayer("PlayersScreen")
    local list = layer:getWidget("players")
    if message:is("Layer", "Init") then
        if not playersListed then
            for i = 0, gameInfo:getNumberOfPlayers() - 1 do
                list:AcceptMessage(Message("Add", gameInfo:getPlayerName(i)))
            end
            playersListed = true
        end
        list:AcceptMessage(Message("Set", gameInfo:getName()))
        layer:getWidget("name"):AcceptMessage(Message("Set", FreePlayerName()))
    elseif message:is("New", "press") or message:is("Ok", "press") then
        -- Enter in the name field ("Ok") makes the player as the sign "New" does.
        local name = ChosenName(layer)
        if gameInfo:AddNewPlayer(name) then
            list:AcceptMessage(Message("Add", name))
            list:AcceptMessage(Message("Set", name))
            SettingsLog("new player " .. name)
            AfterChange(layer, list)
        elseif gameInfo:isPlayerExist(name) then
            SettingsLog("a player named " .. name .. " exists already")
        else
            SettingsLog("the player list is full")
        end
    elseif message:is("Rename", "press") then
        local old = CurrentPlayer(list)
        local name = ChosenName(layer)
        if old ~= "" and name ~= old and not gameInfo:isPlayerExist(name) then
            gameInfo:RenamePlayer(name, old)
            local rename = Message("Rename")
            rename:getVariables():setString("oldItem", old)
            rename:getVariables():setString("newItem", name)
            list:AcceptMessage(rename)
            SettingsLog("renamed " .. old .. " to " .. name)
            AfterChange(layer, list)
        end
    elseif message:is("Delete", "press") then
        local old = CurrentPlayer(list)
        if old ~= "" then
            gameInfo:DeletePlayer(old)
            list:AcceptMessage(Message("Delete", old))
            SettingsLog("deleted " .. old)
            AfterChange(layer, list)
        end
    elseif message:is("up", "press") then
        list:AcceptMessage(Message("ScrollUp"))
    elseif message:is("down", "press") then
        list:AcceptMessage(Message("ScrollDown"))
    elseif message:is("players", "DoubleClick") or message:is("back", "press") then
        AfterChange(layer, list)
        if message:is("back", "press") then
            Screen:popLayer()
        end
    end
end
