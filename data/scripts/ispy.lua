-- The hidden-object layer's handler: it runs the level's road. When the layer opens it reads the
-- level settings (once), chooses and prepares the level ("preinit level", "init level") and shows
-- the button "StartButton" over it; its click starts the level ("OnHideCrossISpy"). The interface
-- panel's buttons and the messages hint pickups queue go to the level screen. When the level is
-- over the next variant is chosen and the shop returns. In test mode ("TEST_ISPY_MODE") the levels
-- of "Levels.xml" play one after the other instead (F8, F9). With "DevMode" it also opens the
-- editors' drop lists (scripts/editors.lua).

-- The interface panel's buttons (the "Interface" panel of "ISpySettings.xml"): the hint button asks
-- the level screen for a hint; the menu and pause buttons open their screens over the level, which
-- stands still under them (scripts/ingame_menu.lua).
ISpyPanelButtons = {
    HintButton = "Hint",
}
ISpyPanelScreens = {
    MenuButton = "MenuInGame",
    PauseButton = "GamePaused",
}

-- Messages that scene objects queue for the layer and that the level screen handles.
ISpyForwarded = { "TermoHint", "PhotoHint", "ShowHint" }

function ISpyLog(text)
    WriteLog("ispy: " .. text)
end

function ISpyStartLevel(layer, level)
    if not ISpyFirstStartDone then
        level:AcceptMessage(Message("FirstStartLayer"))
        ISpyFirstStartDone = true
    end
    if gameInfo:getBool("TEST_ISPY_MODE") then
        -- The developer's road: the levels of "Levels.xml" one after the other (F8, F9).
        level:AcceptMessage(Message("StartTestMode"))
        ISpyLog("level started")
        return
    end
    level:AcceptMessage(Message("preinit level"))
    level:AcceptMessage(Message("init level"))
    layer:getWidget("StartButton"):setVisible(true)
    ISpyLog("level started: " .. gameInfo:getLocalString("LevelName", ""))
end

function ISpyPanelButton(message, level)
    if message:getData() ~= "press" then
        return false
    end
    local publisher = message:getPublisher()
    if ISpyPanelScreens[publisher] then
        OpenInGameMenu(ISpyPanelScreens[publisher], "level")
        return true
    end
    local command = ISpyPanelButtons[publisher]
    if command == nil then
        return false
    end
    level:AcceptMessage(Message(command))
    return true
end

function ISpyForward(message, level)
    for _, name in ipairs(ISpyForwarded) do
        if message:is(name) then
            level:AcceptMessage(message)
            return true
        end
    end
    return false
end

-- Back to the shop (under this layer, or in its place), which refreshes itself and starts the next
-- level. The level's
-- result and the next level's choice are saved at once: a game that ends before the next save
-- keeps them.
function ISpyLevelOver(level)
    level:AcceptMessage(Message("SetNextLevelName"))
    ISpyLog("level over, next " .. gameInfo:getLocalString("LevelName", ""))
    gameInfo:Save()
    Screen:popLayer()
    if not Screen:isLayerOnScreen("Shop") then
        Screen:pushLayer("Shop")
    end
    ShopAfterLevel()
    if InGameMenuLeftLevel then
        InGameMenuLeftLevel = false
        ShopSend("FromShopToMainMenu")
        ISpyLog("left for the main menu")
    end
end

function ISpyFieldHandler(message)
    local layer = GUI:getLayer("ISpyField")
    local level = layer:getWidget("ISpyField")
    if message:is("Layer", "Init") then
        ISpyStartLevel(layer, level)
    elseif message:is("StartButton", "press") then
        layer:getWidget("StartButton"):setVisible(false)
        level:AcceptMessage(Message("OnHideCrossISpy"))
        ISpyLog("level begins")
    elseif message:is("end level") then
        ISpyLevelOver(level)
    elseif ISpyPanelButton(message, level) or ISpyForward(message, level) then
        return
    elseif EditorDevModeMessage(message, level) then
        return
    end
end

-- The balance values of a hidden-object level (the player's absolute level number): how long a
-- customer keeps each heart (seconds; the "Relax_" times in relax mode) and what it pays (coins),
-- the level's time limit (seconds) and the time bonus (the most bonus for a level won at once,
-- paid in whole quanta of the share of time left). Times are floats and money is ints: the game
-- reads each with its own kind.
function GetISpyParameters(level)
    local p = VariableSet()
    local quicker = math.min(level or 0, 10)
    p:setFloat("Time_3_Heart", 30 - quicker)
    p:setFloat("Time_2_Heart", 45 - quicker)
    p:setFloat("Time_1_Heart", 60 - quicker)
    p:setFloat("Relax_Time_3_Heart", 180)
    p:setFloat("Relax_Time_2_Heart", 240)
    p:setFloat("Relax_Time_1_Heart", 300)
    p:setInt("Money_Base", 100)
    p:setInt("Money_1_Heart", 10)
    p:setInt("Money_2_Heart", 20)
    p:setInt("Money_3_Heart", 30)
    p:setInt("Money_Base_Excess", 40)
    p:setInt("Money_Collector", 250)
    p:setFloat("Level_Time_Limit", math.max(240, 300 - 5 * (level or 0)))
    p:setInt("Money_Max_Time_Bonus", 1000)
    p:setInt("Money_Quantum_Time_Bonus", 50)
    -- The orders: how many customers come (a few more on later levels), how many of them ask for
    -- a group and for an object the player was not asked for before, and the complexity window
    -- single orders are taken from first. The demo's maps give an object up to 0.6, the more the
    -- larger it is and the more of it is in sight: the first two levels ask for the plain ones,
    -- from the fifth on the half-hidden and small ones (the others only when these run out).
    p:setInt("customerAtLevel", math.min(4 + (level or 0), 8))
    p:setInt("groupCustomer", 1)
    p:setInt("interestingCount", 1)
    p:setFloat("complexMin", (level or 0) < 2 and 0.3 or 0)
    p:setFloat("complexMax", (level or 0) < 4 and 2 or 0.35)
    -- The pickups that stay in the scene.
    p:setInt("countPhotoHint", 1)
    p:setInt("countTermoHint", 1)
    p:setInt("countCoins", 2)
    return p
end
