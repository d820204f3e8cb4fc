-- The cartoon screen's script: run by its layer file before the layer is made.

-- The handler of the layer "CartoonScreen": the cartoon loads on its first opening and plays while
-- the screen is shown.
function CartoonScreenHandler(message)
    local cartoon = GUI:getLayer("CartoonScreen"):getWidget("cartoon")
    if message:is("Layer", "Init") then
        cartoon:AcceptMessage(Message("Upload"))
        cartoon:AcceptMessage(Message("Play"))
        local scene = cartoon:QueryState(Message("GetCurrentScene")):getIntegerParam()
        DemoLog("cartoon plays, scene " .. scene)
    elseif message:is("back", "press") then
        cartoon:AcceptMessage(Message("Stop"))
        Screen:popLayer()
    end
end
