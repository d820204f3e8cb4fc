-- The demo's start script, the last of the loading scripts: declares the demo's resources, loads
-- the menu and the demo screens, and ends the loading on the menu.
LoadResource("resources/demo.xml")
GUI:LoadLayers("layers/demo.xml")
GUI:LoadLayers("layers/menu.xml")
Screen:RemoveLayer("LoadScreen")
Screen:pushLayer("MainMenu")
-- The music loop and, quieter, the wind.
Sound:SetAmbienceVolume(40)
if Sound:PlayTrack("DemoMusic", true, 0.6) then
    WriteLog("demo: music started")
end
Sound:PlaySample("DemoAmbience", true)
SetCustomCursor(true)
