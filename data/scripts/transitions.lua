-- The screen transitions' demo: each button of the transition screen starts one transition through
-- the controller factory, as the game's scripts do. Every step is logged (the whole-program test
-- reads the log).

function TransitionLog(text)
    WriteLog("transitions: " .. text)
end

-- Starts a transition of the given type with the parameters of the table.
function StartTransition(kind, parameters)
    local set = VariableSet()
    for key, value in pairs(parameters) do
        if type(value) == "boolean" then
            set:setBool(key, value)
        elseif type(value) == "number" then
            set:setFloat(key, value)
        else
            set:setString(key, value)
        end
    end
    local controller = controlFactory:Create(kind, set)
    kernel:addController(controller)
    TransitionLog(kind .. " started")
    return controller
end

-- What the cross-fades call while the screen is black.
function ResetFadeScreens()
    TransitionLog("screens reset")
end

function TransitionCrossed()
    TransitionLog("crossed")
end

function TransitionPushed()
    TransitionLog("layers pushed")
end

function TransitionEnded()
    TransitionLog("ended on " .. Screen:getMainLayerName())
end

-- Runs on the album's loader thread, where the next screen gets ready (the room's pictures are
-- put on the device here).
function TransitionLoadRoom()
    TransitionLog("loading the room")
    UploadResourceGroup("TransitionRoom")
    TransitionLog("room loaded")
end

function AlbumHandler(message)
    local publisher = message:getPublisher()
    if publisher == "OnPushLayer" or publisher == "OnBeginUpload" or publisher == "OnEndUpload" then
        TransitionLog("album " .. publisher)
    end
end

-- The screens a cross-fade leaves for a room: the demo screens under the transition screen, so
-- that "Return" brings the player back to where they came from.
function TransitionToRoom(kind, room)
    return StartTransition(kind, {Layer1 = "DemoScreen", Layer2 = "TransitionScreen", Layer3 = room,
                                  CrossHandler = "TransitionCrossed", OnPushLayers = "TransitionPushed",
                                  EndHandler = "TransitionEnded"})
end

function TransitionScreenHandler(message)
    if message:getData() ~= "press" then
        return
    end
    local button = message:getPublisher()
    if button == "cross" then
        TransitionToRoom("CrossFade", "TransitionRoomA")
    elseif button == "album" then
        StartTransition("TarnelCrossFade", {Layer1 = "DemoScreen", Layer2 = "TransitionScreen",
                                            Layer3 = "TransitionRoomB", CrossHandler = "TransitionLoadRoom",
                                            OnPushLayers = "TransitionPushed", EndHandler = "TransitionEnded"})
    elseif button == "house" then
        StartTransition("HouseCrossFade", {Layer1 = "DemoScreen", Layer2 = "TransitionScreen",
                                           Layer3 = "TransitionRoomA", CrossHandler = "TransitionCrossed",
                                           EndHandler = "TransitionEnded"})
    elseif button == "fade" then
        local set = VariableSet()
        set:setWidget("Widget", GUI:getLayer("TransitionScreen"):getWidget("background"))
        set:setColor("To", TransitionFadedToDark and Color(40, 70, 60) or Color(10, 20, 15))
        set:setString("FaderType", "Scaled")
        set:setString("EndHandler", "TransitionEnded")
        TransitionFadedToDark = not TransitionFadedToDark
        kernel:addController(controlFactory:Create("Fader", set))
        TransitionLog("Fader started")
    elseif button == "note" then
        StartTransition("FadeBlock", {Layer = "TransitionNote", timeScale = 0.7, EndHandler = "TransitionEnded"})
    elseif button == "window" then
        Screen:pushLayer("TransitionPanel")
        StartTransition("Flyer", {Layer = "TransitionPanel", EndHandler = "TransitionEnded"})
    elseif button == "jingle" then
        DemoStartJingle("DemoJingle")
        TransitionLog("jingle started")
    elseif button == "back" then
        Screen:popLayer()
    end
end

function TransitionRoomHandler(message)
    if message:is("return", "press") then
        -- Back to the transition screen: the stack without the room.
        StartTransition("CrossFade", {Layer1 = "DemoScreen", Layer2 = "TransitionScreen",
                                      EndHandler = "TransitionEnded"})
    end
end

function TransitionPanelHandler(message)
    if message:is("close", "press") then
        StartTransition("Flyer", {Layer = "TransitionPanel", PopLayer = true, EndHandler = "TransitionEnded"})
    end
end
