-- Calls every class, free function and global of the engine's script interface once, each in its
-- own protected call, and writes one line per name to the log: "interface ok: NAME" when the call
-- ran and gave what it should, "interface failed: NAME: why" otherwise (a missing name fails too).
-- The last call stops the game.
-- Run by tests/script_interface.sh in the real game, after loading, on the demo's data.

local function note(text)
    if WriteLog then WriteLog(text) else print(text) end
end

local function expect(condition, why)
    if not condition then error(why or "unexpected result", 2) end
end

local function near(a, b) return math.abs(a - b) < 1e-4 end

-- An object of the bound class (its text form starts with the class's name).
local function isA(value, class)
    return type(value) == "userdata" and tostring(value):find("^" .. class .. "[:(]") ~= nil
end

local checks = {}
local function check(name, body) checks[#checks + 1] = {name, body} end

-- The layers of this check: one widget of each type still arriving, and the controller's layer.
GUI:LoadLayers("interface_widgets.xml")

-- Classes ------------------------------------------------------------------------------------------
check("Spline", function()
    local s = Spline()
    s:addKey(0); s:addKey(10); s:addKey(20)
    s:CalculateGradient(false)
    expect(s:getSectors() == 2, "sectors")
    expect(near(s:getFrame(0, 0), 0) and near(s:getGlobalFrame(1), 20), "frames")
    expect(type(s:getGradient(0, 0.5)) == "number", "gradient")
    s:Clear()
end)
check("IPoint", function()
    local p = IPoint(1, 2) + IPoint(3, 4)
    expect(p.x == 4 and p.y == 6, "sum")
    local q = IPoint(5, 5) - IPoint(1, 2)
    expect(q.x == 4 and q.y == 3, "difference")
    p.x = 7; p:Add(IPoint(1, 1))
    expect(p.x == 8 and p.y == 7, "Add")
end)
check("Color", function()
    expect(isA(Color(1, 2, 3), "Color") and isA(Color(1, 2, 3, 4), "Color"), "constructors")
end)
check("Message", function()
    local m = Message("pub", "data", 5)
    expect(m:is("pub") and m:is("pub", "data") and not m:is("other"), "is")
    expect(m:getIntegerParam() == 5 and m:getData() == "data" and m:getPublisher() == "pub", "fields")
    m:setTargetLayer("L"); expect(m:getTargetLayer() == "L", "target")
    m:getVariables():setInt("n", 3)
    expect(Message("a"):getPublisher() == "a" and Message("a", "b"):getData() == "b"
           and Message("a", 1):getIntegerParam() == 1, "constructors")
end)
check("VariableSet", function()
    local v = VariableSet()
    v:setBool("b", true); v:setInt("i", 3); v:setFloat("f", 1.5); v:setString("s", "x")
    v:setColor("c", Color(1, 2, 3)); v:setPoint("p", IPoint(1, 2)); v:setVector3("v", Vector3(1, 2, 3))
    expect(v:getBool("b") and v:getInt("i") == 3 and near(v:getFloat("f"), 1.5) and v:getString("s") == "x", "get")
    expect(isA(v:getColor("c"), "Color") and v:getPoint("p").y == 2 and near(v:getVector3("v").z, 3), "get values")
    expect(v:findName("i"), "findName")
    v:eraseName("i"); expect(not v:findName("i"), "eraseName")
    local play = GUI:getLayer("DemoScreen"):getWidget("play")
    v:setWidget("w", play)
    expect(isA(play, "Widget") and v:getWidget("w") == play, "getWidget")
    v:reset()
end)
-- The snapshot asks the game's scripts for their number of faded screens; the demo has none, so
-- the check gives the two functions a game provides.
function GetFadeScreensNumber() return 3 end
function SetFadeScreensNumber(n) restoredFadeNumber = n end

check("ScreenImpl", function()
    expect(Screen:getMainLayerName() == "DemoScreen", "main layer " .. Screen:getMainLayerName())
    expect(Screen:isLayerOnScreen("DemoScreen"), "on screen")
    Screen:ProcessMessage(Message("InterfaceCheck", "ping"))
    Screen:StoreSnapShot(); Screen:LoadSnapShot()
    expect(restoredFadeNumber == 3, "snapshot number")
    Screen:pushLayer("WidgetScreen"); Screen:popLayer()
    Screen:pushLayer(GUI:getLayer("WidgetScreen")); Screen:RemoveLayer("WidgetScreen")
    Screen:setDebugLayer("NoSuchLayer"); Screen:setDebugLayer(GUI:getLayer("WidgetScreen"))
    Screen:setDebugLayer("NoSuchLayer")
    Screen:appendLayer("WidgetScreen", "", 0); Screen:appendLayer(GUI:getLayer("WidgetScreen"), "", 0)
    Screen:eliminateLayers(0, "", 0)
    Screen:eliminateLayer("WidgetScreen", "", 0)
    Screen:eliminateLayer("", 0)
    Screen:fadeToLayer("DemoScreen", "", 0); Screen:fadeToLayer(GUI:getLayer("DemoScreen"), "", 0)
    expect(Screen.Clear ~= nil, "Clear") -- called at the end: it empties the screen
end)
check("GUIManager", function()
    expect(GUI:getLayer("NoSuchLayer") == nil, "unknown layer")
    GUI:LoadLayers("layers/demo.xml")
    GUI:ReloadLayers("layers/demo.xml")
    expect(isA(GUI:getLayer("DemoScreen"), "Layer"), "reloaded layer")
end)
check("Layer", function()
    local layer = GUI:getLayer("DemoScreen")
    layer:BroadcastMessage(Message("InterfaceCheck", "ping"))
    local allowed = layer:IsAllowDeinit(); layer:SetAllowDeinit(allowed)
    expect(layer:getWidget("NoSuchWidget") == nil, "unknown widget")
end)
check("Widget", function()
    local layer = GUI:getLayer("WidgetScreen")
    local found
    for _, name in ipairs({"check", "slider", "list"}) do
        found = found or layer:getWidget(name)
    end
    expect(isA(found, "Widget"), "no widget found on WidgetScreen")
    found:getChild("NoSuchChild")
    found:setPosition(IPoint(10, 10))
    local visible = found:isVisible(); found:setVisible(false); found:setVisible(visible)
    found:setUpdate(true); found:setColor(Color(255, 255, 255, 255))
    found:AcceptMessage(Message("Nothing", "nothing"))
    expect(found:isVisible() == visible, "setVisible")
    expect(isA(found:QueryState(Message("Nothing")), "Message"), "QueryState")
    expect(found:AddEffect("NoSuchEffect") == nil, "an unknown effect gives nil")
end)
-- "kernel" takes a transition of the game's, "FadeBlock" (it shows a layer for a moment): made by
-- the factory, it shows its layer at once; the manager then runs it, and its end handler, called
-- by the manager a few frames later, reports "ControllerManager" and ends the check.
local fadeBlockAdded = false
local madeBlock
check("TControllerFactory", function()
    expect(controlFactory:Create("NoSuchController", VariableSet()) == nil, "unknown controller")
    local p = VariableSet()
    p:setString("Layer", "InterfaceBlink"); p:setString("EndHandler", "InterfaceFadeBlockEnded")
    local block = controlFactory:Create("FadeBlock", p)
    expect(block ~= nil, "no FadeBlock")
    madeBlock = block
    expect(Screen:getMainLayerName() == "InterfaceBlink", "the block's layer is not shown")
    kernel:addController(block)
    fadeBlockAdded = true
end)
-- The factory's controllers are handed out as this class.
check("IController", function() expect(isA(madeBlock, "IController"), "the FadeBlock") end)
check("SoundSystem", function()
    Sound:SetSoundVolume(80); Sound:SetMusicVolume(80); Sound:SetAmbienceVolume(40)
    local click = Sound:PlaySample("ButtonClick", false)
    Sound:SetPauseSample(click, true); Sound:SetPauseSample(click, false)
    Sound:FadeSample(click, 0.1, 0.5)
    Sound:StopSample(click)
    Sound:PlayTrack("DemoMusic", true, 0.6)
    Sound:SetPause(true); Sound:SetPause(false)
    Sound:Fade(0.1, 1.0)
    Sound:FadeOutTrack(0.1); Sound:FadeInTrack("DemoMusic", 0.1, true)
    Sound:ChangeTrack("DemoMusic", 0.1)
    Sound:FadeOutAllSample(0.1)
    Sound:Stop()
end)
check("MessageManager", function()
    messageManager:putMessage(Message("InterfaceCheck", "queued"))
    messageManager:ClearAll()
end)
check("TimeMachine", function()
    local id = timeMachine:doString("interfaceJob = true", 100000)
    expect(timeMachine:getState(id) == 0, "getState of a waiting job")
    expect(timeMachine:cancelJob(id) == 0 and timeMachine:getState(id) == -1, "cancelJob")
    expect(timeMachine:cancelJob(timeMachine:doMessage(Message("InterfaceCheck", "later"), 100000)) == 0, "doMessage")
end)
check("Vector3", function()
    local v = Vector3(1, 2, 3) * 2
    expect(near(v.x, 2) and near(v.y, 4) and near(v.z, 6), "times two")
    v = (v / 2) + Vector3(Vector3(1, 1, 1)) - Vector3(1, 1, 1)
    expect(near(v:Length(), math.sqrt(14)) and near(v:Distance(Vector3(1, 2, 3)), 0), "length")
    expect(near(Vector3(3, 0, 0):Normalize().x, 1), "Normalize")
end)
check("FPoint", function()
    local p = FPoint(FPoint(FPoint(IPoint(1, 2))))
    local q = FPoint(0.5, 1.5)
    expect(near(p.y, 2) and near(q.x, 0.5), "fields")
end)
check("LuaThreadManager", function()
    expect(type(luaThreadManager:isEmpty()) == "boolean", "isEmpty")
    luaThreadManager:Pause(); luaThreadManager:Unpause()
    -- TerminateAll is called last of all (finish below): the demo's own threads end with it.
end)
check("LuaThread", function()
    local child = SpawnLuaThread(function() coroutine.yield() end)
    local parent = SpawnLuaThread(function() coroutine.yield() end)
    parent:Wait(0.1); parent:WaitAdd(0.1); parent:SetWait(0.1); parent:ResetWait()
    expect(not parent:isFinished(), "isFinished")
    parent:Attach(child); expect(parent:hasChildren(), "hasChildren")
    parent:Pause(); parent:Unpause(); parent:PauseChildren(); parent:UnpauseChildren()
    parent:Local(); parent:GetPtr()
    expect(tostring(parent):find("^Thread%(") ~= nil, "tostring " .. tostring(parent))
    child:Detach(); parent:DetachChildren()
    parent:Update(0)
    parent:TerminateChildren(); parent:Terminate(); child:Terminate()
end)

-- The layered animation: the demo's cartoon (mults.xml, mult.lua) through the classes its script uses.
check("LayeredAnimation", function()
    GUI:LoadLayers("interface_widgets.xml")
    local widget = GUI:getLayer("InterfaceWidgets"):getWidget("aLayeredAnimation")
    expect(isA(widget, "Widget"), "no widget made from the layer file")
    widget:AcceptMessage(Message("Upload"))
    widget:AcceptMessage(Message("Upload"))
    widget:AcceptMessage(Message("Play")); widget:AcceptMessage(Message("Stop"))
    widget:AcceptMessage(Message("Reset")); widget:AcceptMessage(Message("Release"))
    expect(type(cartoon) == "table" and cartoon.sky ~= nil, "the scene's global table")
end)
-- No script is handed a set itself (scripts reach its layers through the set's table).
check("LayerSet", function() expect(LayerSet ~= nil, "class") end)
check("AnimLayer", function()
    local layer = cartoon.front.layer
    layer.x = layer.x + 1; layer.y = 2; layer.scale = 1
    local visible = layer.isVisible; layer.isVisible = false; layer.isVisible = visible
    expect(layer.x == 1 and layer.y == 2, "fields")
    expect(isA(layer:getObject("box"), "LayerObject") and layer:getObject("NoSuchObject") == nil, "getObject")
    layer.x = 0; layer.y = 0
end)
check("LayerObject", function()
    local box = cartoon.front.layer:getObject("box")
    box.x = 10; box.y = 20; box.rotX = 1; box.rotY = 2; box.angle = 30
    box.scale = 1; box.scaleX = 2; box.scaleY = 3; box.isVisible = true
    box.color = Color(1, 2, 3, 4)
    expect(box.x == 10 and box.rotY == 2 and box.angle == 30 and box.scaleY == 3 and box.isVisible, "fields")
    expect(isA(box.color, "Color"), "color")
    box:Do("Alpha"); box:Do("NoSuchCommand")
    cartoon.hills.fire:Do("Finish"); cartoon.hills.fire:Do("Reset")
end)

-- Free functions -----------------------------------------------------------------------------------
check("SetMaxFps", function() SetMaxFps(0); SetMaxFps(1000) end)
check("SetCustomCursor", function() SetCustomCursor(true) end)
check("ResetSplash", function() ResetSplash() end)
check("getPeriod", function() expect(near(getPeriod(7.5, 2), 1.5) and near(getPeriod(-7.5, 2), -1.5)) end)
check("ease", function() expect(near(ease(0, 0.3, 0.3), 0) and near(ease(1, 0.3, 0.3), 1)) end)
check("lerp", function() expect(near(lerp(0, 10, 0.5), 5)) end)
check("SetWindowedMode", function() SetWindowedMode() end)
check("SetFullscreenMode", function() SetFullscreenMode(); SetWindowedMode() end)
check("LoadResource", function() LoadResource("resources/demo.xml") end)
check("UploadResource", function() UploadResource("NoSuchResource") end)
check("ReleaseResource", function() ReleaseResource("NoSuchResource") end)
check("UploadResourceGroup", function() UploadResourceGroup("NoSuchGroup") end)
check("ReleaseResourceGroup", function() ReleaseResourceGroup("NoSuchGroup") end)
check("LoadText", function() expect(LoadText("NoSuchText.ods") == false, "missing text table") end)
check("ReloadText", function() expect(ReloadText("NoSuchText.ods") == false, "missing text table") end)
check("ClearTexts", function() ClearTexts() end)
check("DebugMode", function() expect(DebugMode() == false) end)
check("SetIdTextScene", function()
    SetIdTextScene(8, 100, 20)
    local widget = GUI:getLayer("InterfaceWidgets"):getWidget("aLayeredAnimation")
    expect(widget:QueryState(Message("GetCurrentScene")):getIntegerParam() == 8, "scene number")
end)
check("SetAlpha", function() SetAlpha(128); SetAlpha(300) end)
check("SetSpeed", function() SetSpeed(2) end)
check("RunLuaThread", function() local ran = false; RunLuaThread(function() ran = true end); expect(ran) end)
check("SpawnLuaThread", function() expect(isA(SpawnLuaThread(function() end), "Thread")) end)
check("Thread", function() local t; RunLuaThread(function() t = Thread() end); expect(isA(t, "Thread")) end)

-- Effects: two files of the check's own (effects of their own names), the handle of a started effect.
check("LoadEffects", function()
    expect(type(LoadEffects) == "function", "missing")
    LoadEffects("interface_effects.xml")
    expect(not pcall(LoadEffects, "NoSuchEffects.xml"), "a missing file is no error")
end)
check("LoadEffectsGroup", function()
    expect(type(LoadEffectsGroup) == "function", "missing")
    expect(LoadEffectsGroup("interface_effects_group.xml", "InterfaceCheck") == true, "result")
    expect(not pcall(LoadEffectsGroup, "NoSuchEffects.xml", "InterfaceCheck"), "a missing file is no error")
end)
check("Effect", function()
    expect(Effect ~= nil, "missing")
    local widget = GUI:getLayer("InterfaceWidgets"):getWidget("aRoundButton")
    expect(isA(widget:AddEffect("InterfaceSparks"), "Effect"), "the first file's effect")
    expect(isA(widget:AddEffect("InterfaceGroupSparks"), "Effect"), "the group's effect")
end)

-- The widget types of the check's layer file: each made from it, and answering as a widget does.
for _, name in ipairs({"RoundButton", "VideoWidget", "MoviePlayerWidget", "DelegateWidget"}) do
    check(name, function()
        local widget = GUI:getLayer("InterfaceWidgets"):getWidget("a" .. name)
        expect(isA(widget, "Widget"), "not made from the layer file")
        widget:setVisible(false)
        expect(widget:isVisible() == false, "setVisible(false)")
        widget:setVisible(true)
        expect(widget:isVisible() == true, "setVisible(true)")
        expect(isA(widget:QueryState(Message("Nothing")), "Message"), "QueryState")
    end)
end

-- Globals ------------------------------------------------------------------------------------------
local globals = {GUI = "GUIManager", Screen = "ScreenImpl", Sound = "SoundSystem", controlFactory = "TControllerFactory",
                 kernel = "ControllerManager", messageManager = "MessageManager", timeMachine = "TimeMachine",
                 luaThreadManager = "LuaThreadManager"}
for name, class in pairs(globals) do
    check(name, function() expect(isA(_G[name], class), "not a " .. class) end)
end

for _, entry in ipairs(checks) do
    local ok, why = pcall(entry[2])
    if ok then
        note("interface ok: " .. entry[1])
    else
        note("interface failed: " .. entry[1] .. ": " .. tostring(why))
    end
end

-- Last: the stack goes, then the game is asked to stop (its window closes in order).
local finished = false
local function finish()
    if finished then return end
    finished = true
    local cleared = pcall(function() Screen:Clear() end)
    note("interface " .. (cleared and "ok" or "failed") .. ": Clear")
    local ended = pcall(function() luaThreadManager:TerminateAll() end) and luaThreadManager:isEmpty()
    note("interface " .. (ended and "ok" or "failed") .. ": TerminateAll")
    note("interface done")
    -- Both stop the main loop; the game then shuts down in order.
    CloseApplication()
    note("interface ok: CloseApplication")
    StopApplication()
    note("interface ok: StopApplication")
end

function InterfaceFadeBlockEnded()
    if finished then return end
    note("interface ok: ControllerManager")
    finish()
end

if fadeBlockAdded then
    -- A third of a second; a block that never ends fails the check instead of holding the game.
    InterfaceFadeBlockLate = function()
        if finished then return end
        note("interface failed: ControllerManager: the FadeBlock did not end")
        finish()
    end
    timeMachine:doString("InterfaceFadeBlockLate()", 10000)
else
    note("interface failed: ControllerManager: no controller to add")
    finish()
end
