-- The shop layer's script (the stand-in shop): the purchase row that furnishes the hall under the
-- shop, and the button that starts the next level over the shop.

function ShopLog(text)
    WriteLog("shop: " .. text)
end

-- The hall's purchases in their order; the one chosen (0-based, as the hall counts) and the look
-- previewed (0 the first bought look, -1 none). Every demo purchase has three bought looks.
local shopPurchases = {"Mebel", "Kamin", "Ground", "Kennel", "Library", "TV", "Kover", "Cage", "Aquarium", "Wall",
                       "Ballustrada", "Clock", "Chair", "Sculpture", "Lantern", "Dospeh", "Blinds", "Piano",
                       "Fountain", "Tree"}
local shopLooks = 3
local shopChosen = 0
local shopLook = -1
local shopDesignOpen = false
local shopRow = {"PrevPurchase", "PurchaseName", "NextPurchase", "Look", "Buy", "Sell"}

-- Messages go to the hall only while it is under the shop.
local function tellHall(publisher, data)
    data = data or ""
    ShopLog(publisher .. (data ~= "" and " " .. data or ""))
    if Screen:isLayerOnScreen("Hall") then
        GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message(publisher, data))
    end
end

local function showRow(visible)
    local layer = GUI:getLayer("Shop")
    for _, name in ipairs(shopRow) do
        layer:getWidget(name):setVisible(visible)
    end
end

-- The chosen purchase's design phase (its objects highlighted in the hall): the previous one is
-- closed first. It opens when the player chooses a purchase or acts on the one shown.
local function openDesign()
    if shopDesignOpen then
        tellHall("SetDisActivePurchase")
    end
    tellHall("SetDesignMode")
    tellHall("SetActivePurchase", tostring(shopChosen))
    shopDesignOpen = true
    shopLook = -1
    GUI:getLayer("Shop"):getWidget("PurchaseName"):AcceptMessage(Message("CreateText", shopPurchases[shopChosen + 1]))
end

local function ensureDesign()
    if not shopDesignOpen then
        openDesign()
    end
end

local function closeDesign()
    if shopDesignOpen then
        tellHall("SetDisActivePurchase")
        tellHall("SetNormalMode")
    end
    shopDesignOpen = false
end

-- The handler of the layer "Shop".
function ShopHandler(message)
    if message:is("Layer", "Init") then
        ShopLog("cash " .. gameInfo:getLocalInt("Cash", 0))
        showRow(true)
    elseif message:is("PrevPurchase", "press") or message:is("NextPurchase", "press") then
        local step = message:is("NextPurchase", "press") and 1 or #shopPurchases - 1
        shopChosen = (shopChosen + step) % #shopPurchases
        openDesign()
    elseif message:is("Look", "press") then
        ensureDesign()
        shopLook = (shopLook + 1) % shopLooks
        tellHall("ChangeTexOfPurchase", tostring(shopLook))
    elseif message:is("Buy", "press") then
        -- The row goes while the purchase appears; the shop brings it back ("PurchaseRowBack").
        ensureDesign()
        tellHall("Buy", tostring(math.max(shopLook, 0)))
        tellHall("SetNormalMode")
        shopDesignOpen = false
        showRow(false)
    elseif message:is("Sell", "press") then
        -- The hall keeps a sale unsaved until it is told to save.
        ensureDesign()
        tellHall("Sell")
        tellHall("SaveHall")
        tellHall("SetNormalMode")
        shopDesignOpen = false
    elseif message:is("PurchaseRowBack") then
        -- The purchase's design phase opens again with the next step in the row.
        ShopLog("row back")
        showRow(true)
    elseif message:is("SceneSwitch", "press") then
        ShopSwitchScene()
    elseif message:is("NextLevel", "press") then
        closeDesign()
        ShopLog("next level")
        ShopEnterLevel()
    end
end

-- The next level is entered through the house plan: the scene and the shop come back under the
-- level, so that the level's end returns to them.
function ShopEnterLevel()
    local scene = Screen:isLayerOnScreen("Garden") and "Garden" or "Hall"
    StartTransition("HouseCrossFade", {Layer1 = scene, Layer2 = "Shop", Layer3 = "ISpyField"})
end

-- The garden and the hall change places under the shop.
function ShopSwitchScene()
    closeDesign()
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

-- The end game's credits, a minute after its dialogue (the shop calls it); the credits screen is
-- not there yet.
function StartCreditsFunc()
    ShopLog("credits")
end
