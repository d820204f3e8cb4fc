-- The first menu's script: run by its layer file before the layer is made.

function MenuLog(text)
    WriteLog("menu: " .. text)
end

-- A player who starts playing before making a profile gets one: progress lives in a profile, and
-- the saved game keeps only profiles.
local function EnsurePlayer()
    if gameInfo:getNumberOfPlayers() > 0 then
        return
    end
    local name = FreePlayerName()
    if gameInfo:AddNewPlayer(name) then
        MenuLog("new player " .. name)
    end
end

-- The handler of the layer "MainMenu".
function MainMenuHandler(message)
    MenuLog("handler got " .. message:getPublisher() .. " " .. message:getData())
    if message:is("demo", "press") then
        Screen:pushLayer("DemoScreen")
    elseif message:is("extras", "press") then
        Screen:pushLayer("Extras")
    elseif message:is("conceptArt", "press") then
        Screen:pushLayer("ConceptArt")
    elseif message:is("moreGames", "press") then
        Screen:pushLayer("MoreGames")
    elseif message:is("players", "press") then
        Screen:pushLayer("PlayersScreen")
    elseif message:is("options", "press") then
        Screen:pushLayer("OptionsScreen")
    elseif message:is("credits", "press") then
        Screen:pushLayer("Credits")
    elseif message:is("exit", "press") then
        MenuLog("exit")
        CloseApplication()
    elseif message:is("play", "press") then
        EnsurePlayer()
        -- The estate: the hall under the shop, whose main menu leads on to the estate and its
        -- levels. The hall's layer is made once, when it is first needed.
        if not menuHallLoaded then
            GUI:LoadLayers("layers/hall.xml")
            menuHallLoaded = true
        end
        Screen:pushLayer("Hall")
        Screen:pushLayer("Shop")
        ShopOpenMainMenu()
    end
end
