-- The garden screensaver's start script, run instead of "start.lua" when the game is started with
-- "/screensaver_garden". Until the garden is in the game it shows the demo screen, without sound.
Log_WriteMessage("Screensaver start: " .. gameInfo:getGlobalString("ScreensaverMode", "") .. ", price "
    .. GetPrice(1) .. ", screensaver " .. tostring(gameInfo:IsScreenSaver()))
LoadResource("resources/demo.xml")
GUI:LoadLayers("layers/demo.xml")
Screen:pushLayer("DemoScreen")
