-- The credits screen's handler: run by its layer file before the layer is made. The show starts
-- again each time the layer opens; the layer is popped once, however many "Exit" posts the faded
-- screen sends before it is gone.

function CreditsLog(text)
    WriteLog("credits: " .. text)
end

CreditsHandler = ScreenLayerHandler("Credits", "Credits", "Reset", CreditsLog)
