-- The credits screen's handler: run by its layer file before the layer is made. The show starts
-- again each time the layer opens; the layer is popped once, however many "Exit" posts the faded
-- screen sends before it is gone.

function CreditsLog(text)
    WriteLog("credits: " .. text)
end

local creditsOnScreen = false

function CreditsHandler(message)
    if message:is("Layer", "Init") then
        creditsOnScreen = true
        GUI:getLayer("Credits"):getWidget("Credits"):AcceptMessage(Message("Reset"))
        CreditsLog("started")
    elseif message:is("CloseWindow") or message:is("Exit") then
        if creditsOnScreen then
            creditsOnScreen = false
            Screen:popLayer()
            CreditsLog("closed")
        end
    end
end
