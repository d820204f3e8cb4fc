-- The help layers' script: a layer's help overlay shows when its layer comes on screen; its click
-- makes the hint windows pop out ("Hide"), and once they are gone the layer leaves and the screen
-- below takes the game back.

function HelpLog(text)
    WriteLog("help: " .. text)
end

local function helpWindow(layerName)
    return GUI:getLayer(layerName):getWidget("Help")
end

-- The estate's help: over the shop, which waits meanwhile.
function ShopHelpHandler(message)
    if message:is("Layer", "Init") then
        helpWindow("ShopHelp"):AcceptMessage(Message("Init"))
        HelpLog("shown")
    elseif message:is("HelpWindow", "press") then
        HelpLog("press")
        helpWindow("ShopHelp"):AcceptMessage(Message("Hide"))
    elseif message:is("HelpWindow", "hidden") then
        HelpLog("hidden")
        Screen:popLayer()
        ShopSend("EndHelpMode")
    end
end
