-- The demo screens' script: run by the layer file before its layers are made.

-- One line to the terminal and to the game's log (the whole-program test reads the log).
function DemoLog(text)
    print("demo: " .. text)
    io.stdout:flush()
    WriteLog("demo: " .. text)
end

DemoLog("include script ran")

-- The endless effects of the first screen, each on its own pictureless panel; started once.
function DemoStartEffects(layer)
    if DemoEffectsStarted then
        return
    end
    DemoEffectsStarted = true
    layer:getWidget("fireplace"):AddEffect("DemoFire")
    layer:getWidget("sparkles"):AddEffect("DemoSparkles")
    layer:getWidget("bubbles"):AddEffect("DemoBubbles")
    layer:getWidget("comet"):AddEffect("DemoComet")
    DemoLog("effects started")
end

-- Back to the first menu, which opened the demo screens. A cross-fade of the transition screen
-- leaves the demo screens at the bottom of the stack: the menu then comes back in their place.
function DemoBackToMenu()
    DemoLog("back to the menu")
    Screen:popLayer()
    if not Screen:isLayerOnScreen("MainMenu") then
        Screen:pushLayer("MainMenu")
    end
end

-- The handler of the layer "DemoScreen": every message the screen hands the layer.
function DemoScreenHandler(message)
    DemoLog("handler got " .. message:getPublisher() .. " " .. message:getData())
    if message:is("Layer", "Init") then
        DemoStartEffects(GUI:getLayer("DemoScreen"))
    end
    if message:is("Layer", "Init") or message:is("play", "press") then
        if message:is("play", "press") then
            DemoPresses = (DemoPresses or 0) + 1
        end
        -- The caption shows the count through its variable "presses".
        local caption = GUI:getLayer("DemoScreen"):getWidget("caption")
        caption:AcceptMessage(Message("presses", tostring(DemoPresses or 0)))
        DemoLog("caption shows " .. caption:QueryState(Message("text")):getData())
    end
    if message:is("play", "press") then
        -- Each press sets off a burst of sparks, which ends by itself.
        GUI:getLayer("DemoScreen"):getWidget("burst"):AddEffect("DemoBurst")
        -- Each press turns the button green, or back.
        local button = GUI:getLayer("DemoScreen"):getWidget("play")
        if DemoPresses % 2 == 1 then
            button:setColor(Color(100, 255, 100))
        else
            button:setColor(Color(255, 255, 255))
        end
    elseif message:is("back", "press") or message:is("Escape") then
        DemoBackToMenu()
    elseif message:is("widgets", "press") then
        Screen:pushLayer("WidgetScreen")
    elseif message:is("movie", "press") then
        Screen:pushLayer("MovieScreen")
    elseif message:is("story", "press") then
        Screen:pushLayer("MoviePlayer")
    elseif message:is("ending", "press") then
        Screen:pushLayer("EndMoviePlayerWidget")
    elseif message:is("credits", "press") then
        Screen:pushLayer("Credits")
    elseif message:is("cartoon", "press") then
        Screen:pushLayer("CartoonScreen")
    elseif message:is("options", "press") then
        Screen:pushLayer("OptionsScreen")
    elseif message:is("players", "press") then
        Screen:pushLayer("PlayersScreen")
    elseif message:is("transitions", "press") then
        Screen:pushLayer("TransitionScreen")
    end
end

-- The widget screen: its widgets' events, and a few commands to them at the start.
function WidgetScreenHandler(message)
    DemoLog("widgets got " .. message:getPublisher() .. " " .. message:getData()
            .. " " .. message:getIntegerParam())
    local layer = GUI:getLayer("WidgetScreen")
    if message:is("Layer", "Init") then
        layer:getWidget("slider"):AcceptMessage(Message("SetPos", "50"))
        layer:getWidget("name"):AcceptMessage(Message("Set", "Player 1"))
        layer:getWidget("list"):AcceptMessage(Message("Set", "Pear"))
        -- The film from its start; the circular button's gold core half filled.
        layer:getWidget("video"):AcceptMessage(Message("Play"))
        DemoLog("video plays")
        layer:getWidget("round"):AcceptMessage(Message("BlendFactor", 128))
    elseif message:is("back", "press") then
        layer:getWidget("video"):AcceptMessage(Message("Pause"))
        Screen:popLayer()
    elseif message:is("check", "On") or message:is("check", "Off") then
        local state = layer:getWidget("check"):QueryState(Message("GetState"))
        DemoLog("check box is " .. state:getData())
    end
end
