-- The loading layer's script: run by its layer file before the layer is made.

-- The handler of the layer "LoadScreen": the end of loading goes to the widget; a click after it
-- ("StartCross") leads to the menu.
function LoadScreenHandler(message)
    WriteLog("loading: handler got " .. message:getPublisher() .. " " .. message:getData())
    if message:is("LoadingFinished") then
        GUI:getLayer("LoadScreen"):getWidget("LoadScreen"):AcceptMessage(message)
    elseif message:is("StartCross") then
        Screen:popLayer()
        Screen:pushLayer("MainMenu")
    end
end
