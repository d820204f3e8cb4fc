-- The hidden-object layer's handler: when the layer opens it reads the level settings and starts
-- the level; the level screen tells it when the level is over. With "DevMode" it also opens the
-- editors' drop lists (scripts/editors.lua).
function ISpyFieldHandler(message)
    local level = GUI:getLayer("ISpyField"):getWidget("ISpyField")
    if message:is("Layer", "Init") then
        level:AcceptMessage(Message("FirstStartLayer"))
        if gameInfo:getBool("TEST_ISPY_MODE") then
            -- The developer's road: the levels of "Levels.xml" one after the other (F8, F9).
            level:AcceptMessage(Message("StartTestMode"))
        else
            level:AcceptMessage(Message("init level"))
            level:AcceptMessage(Message("OnHideCrossISpy"))
        end
        WriteLog("ispy: level started")
    elseif message:is("end level") then
        WriteLog("ispy: level over")
    elseif EditorDevModeMessage(message, level) then
        return
    end
end
