-- Run once at the start of the splash phase, before the preload: the place for helpers that every
-- later script uses.
WriteLog("gui.lua ran")

-- The handler of a screen whose widget starts when its layer opens (startMessage) and whose layer
-- is popped once, however many "CloseWindow" or "Exit" posts arrive before it is gone. logStep
-- (optional) is told "started" and "closed".
function ScreenLayerHandler(layerName, widgetName, startMessage, logStep)
    local onScreen = false
    local log = logStep or function() end
    return function(message)
        if message:is("Layer", "Init") then
            onScreen = true
            GUI:getLayer(layerName):getWidget(widgetName):AcceptMessage(Message(startMessage))
            log("started")
        elseif (message:is("CloseWindow") or message:is("Exit")) and onScreen then
            onScreen = false
            Screen:popLayer()
            log("closed")
        end
    end
end
