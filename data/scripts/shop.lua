-- The shop layer's script: the shop's hand buttons (which report their clicks to the top layer's
-- handler) become the shop's messages, the right panel's "Play" enters the next level, its switch
-- changes the hall and the garden under the shop, its "Menu" opens the in-game menu, and the
-- functions the shop calls by name.

function ShopLog(text)
    WriteLog("shop: " .. text)
end

local function shopWidget()
    return GUI:getLayer("Shop"):getWidget("Shop")
end

function ShopSend(publisher, data)
    shopWidget():AcceptMessage(Message(publisher, data or ""))
end

-- The shop's mode as it reports it: 1 estate, 2 design, 3 main menu, 4 quest (0 otherwise).
local function shopState()
    return shopWidget():QueryState(Message("GetState")):getIntegerParam()
end

-- Buttons whose click is one message to the shop.
local shopButtonMessages = {
    Design = "StartDesignMode",
    Back = "BackButtonPress",
    Eye = "StartEyeMode",
    ContinueEndGame = "ContinueEndGamePress",
    -- The skip-history panel's button, shown during a phone call or a story movie.
    SkipHistory = "SkipHistoryButtonPress",
}

-- The main menu's panels that open a screen over the shop: the players' profiles, the extras and
-- the other games.
local shopMenuLayers = { ChangeUser = "PlayersScreen", Extras = "Extras", More = "MoreGames" }

-- The shop tutorial's skip button and its question's answers go to the shop as they came.
local tutorialButtons = { TutSkipBtn = true, SkipTrainYes = true, SkipTrainNo = true }

-- "Play" is on the main menu's panel (to the estate) and on the estate's right panel (the next level).
-- A player who never had the welcome (the demo has no screen to choose a game mode) gets the estate
-- at once with the welcome tutorial, which ends on the estate's "Play".
local function play()
    if shopState() == 3 then
        ShopLog("to the estate")
        -- The row shows the saved game of the player who goes on: after a restart or a change of
        -- player the slots still hold what the shop was built with.
        ShopSend("StartInitShop")
        if gameInfo:HintWasShowed("TrainHello") then
            ShopSend("FromMainMenuToShop")
        else
            ShopSend("SetShopMode")
            ShopSend("FromChooseModeToShop")
        end
    else
        ShopLog("next level")
        ShopEnterLevel()
    end
end

-- The handler of the layer "Shop".
function ShopHandler(message)
    -- A story movie plays under the shop: its player's reports reach this handler first.
    if HandOnStoryMovieReport and HandOnStoryMovieReport(message) then
        return
    end
    if message:is("Layer", "Init") then
        ShopLog("cash " .. gameInfo:getLocalInt("Cash", 0))
        -- Hover states follow the pointer from the first frame.
        ShopSend("OnPushShop")
        return
    end
    if message:getData() ~= "press" then
        return
    end
    local publisher = message:getPublisher()
    local command = shopButtonMessages[publisher]
    if command then
        ShopLog(publisher .. " in state " .. shopState())
        ShopSend(command)
    elseif tutorialButtons[publisher] then
        ShopSend(publisher, "press")
    elseif publisher == "Play" or publisher == "Continue" then
        play()
    elseif shopMenuLayers[publisher] then
        ShopLog(publisher .. " opens " .. shopMenuLayers[publisher])
        Screen:pushLayer(shopMenuLayers[publisher])
    elseif publisher == "Exit" then
        ShopLog("exit")
        CloseApplication()
    elseif publisher == "Garden" or publisher == "Hall" then
        ShopSwitchScene()
    elseif publisher == "Hint" then
        ShopShowHelp()
    elseif publisher == "Menu" then
        ShopLog("in-game menu")
        OpenInGameMenu("MenuInGame", "estate")
    end
end

-- The estate's help overlay over a frozen shop; its layer gives the shop back ("EndHelpMode").
function ShopShowHelp()
    ShopLog("help")
    ShopSend("HelpMode")
    Screen:pushLayer("ShopHelp")
end

-- The main menu over the estate: the menu's panel slides in; its "Play" leads to the estate.
function ShopOpenMainMenu()
    ShopSend("InitMainMenu")
    ShopSend("StartMainMenuPanel")
    ShopLog("main menu")
end

-- Back from a level: the shop refreshes its slots and money and asks "StartHall" for a story; a
-- story movie plays once the shop has taken it.
function ShopAfterLevel()
    ShopLog("back from the level, cash " .. gameInfo:getLocalInt("Cash", 0))
    ShopSend("InitShop")
    PlayStoryAfterLevel()
end

-- The next level is entered through the house plan: the scene and the shop come back under the
-- level, so that the level's end returns to them.
function ShopEnterLevel()
    local scene = Screen:isLayerOnScreen("Garden") and "Garden" or "Hall"
    StartTransition("HouseCrossFade", {Layer1 = scene, Layer2 = "Shop", Layer3 = "ISpyField"})
end

-- The garden and the hall change places under the shop.
function ShopSwitchScene()
    Screen:RemoveLayer("Shop")
    if Screen:isLayerOnScreen("Garden") then
        Screen:RemoveLayer("Garden")
        Screen:pushLayer("Hall")
        ShopLog("to the hall")
    else
        Screen:RemoveLayer("Hall")
        OpenGarden()
        ShopLog("to the garden")
    end
    Screen:pushLayer("Shop")
end

-- The permanent quest items of a new game; the demo has none.
function SetPermanentItems()
end

-- Whether the credits on screen close the end game (the menus' credits go back where they came from).
local creditsAfterEndGame = false

-- The end game's credits, from the end-game panel's continue button or a minute after the closing
-- dialogue (the shop calls it): the credits screen when the game has one. The player goes on in
-- the estate afterwards, its panels back: without a credits screen at once.
function StartCreditsFunc()
    WriteLog("StartCreditsFunc")
    creditsAfterEndGame = true
    if GUI:hasLayer("Credits") then
        Screen:pushLayer("Credits")
    else
        ShopAfterCredits()
    end
end

-- The credits screen has closed (scripts/credits.lua): after the end game the shop returns to the
-- estate with its panels (Cash, Menu, Play), where the game goes on.
function ShopAfterCredits()
    if not creditsAfterEndGame then
        return
    end
    creditsAfterEndGame = false
    ShopLog("back to the estate after the credits")
    ShopSend("StartShopAfterEndGameEffect")
end

-- The developer key F6: the collector's story as if his first visit and his call were over, so
-- that the butler's phone talks are allowed at once.
function DebugSetCollectors()
    gameInfo:SetShowHistory("Collector1Before")
    gameInfo:SetShowHistory("Collector1After")
    WriteLog("DebugSetCollectors")
end

-- The designer's tutorial list (F7 with "DevMode"): the chosen tutorial plays at once.
function ShopTutorialListClick(listName)
    ShopLog("tutorial list " .. listName)
    ShopSend("OnClickTutorialList", listName)
end
