-- The in-game menu's and the pause screen's script: run by their layer file before the layers are
-- made. Either screen stands over the estate (the shop) or a level and takes every click while it
-- is there; a level under it stands still ("HelpMode": its clock stops) until "Continue" gives it
-- back ("EndHelpMode"). The estate has no clock: it goes on living under the menu (the shop's own
-- help mode would light up its help spotlight there).

function InGameMenuLog(text)
    WriteLog("menu: " .. text)
end

-- What the open screen stands over: "estate" or "level".
local pausedScreen = "estate"

local function levelWidget()
    return GUI:getLayer("ISpyField"):getWidget("ISpyField")
end

local function holdGame(held)
    if pausedScreen == "level" then
        levelWidget():AcceptMessage(Message(held and "HelpMode" or "EndHelpMode"))
    end
end

-- Opens the in-game menu ("MenuInGame") or the pause screen ("GamePaused") over the estate or a
-- level.
function OpenInGameMenu(layerName, over)
    pausedScreen = over
    Screen:pushLayer(layerName)
end

local function resume()
    Screen:popLayer()
    holdGame(false)
    InGameMenuLog("continue the " .. pausedScreen)
end

-- A level left for the main menu: the shop, back from the level, shows its main menu
-- (ISpyLevelOver asks).
InGameMenuLeftLevel = false

local function toMainMenu()
    Screen:popLayer()
    holdGame(false)
    InGameMenuLog("main menu from the " .. pausedScreen)
    if pausedScreen == "level" then
        -- The level ends: lost unless more than seven in ten customers were served, and a lost
        -- level comes again next.
        InGameMenuLeftLevel = true
        levelWidget():AcceptMessage(Message("OnExitFromMenu"))
    else
        ShopSend("FromShopToMainMenu")
    end
end

function MenuInGameHandler(message)
    if message:is("Layer", "Init") then
        holdGame(true)
        GUI:getLayer("MenuInGame"):getWidget("paused"):setVisible(pausedScreen == "level")
        InGameMenuLog("in-game menu over the " .. pausedScreen)
    elseif message:is("continue", "press") then
        resume()
    elseif message:is("options", "press") then
        Screen:pushLayer("OptionsScreen")
    elseif message:is("mainMenu", "press") then
        toMainMenu()
    end
end

function GamePausedHandler(message)
    if message:is("Layer", "Init") then
        holdGame(true)
        InGameMenuLog("paused the " .. pausedScreen)
    elseif message:is("continue", "press") then
        resume()
    end
end
