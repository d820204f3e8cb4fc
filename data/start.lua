-- The demo's start script, run once at the loading step: declares the demo's resources and texts,
-- loads the layers and shows the first screen.
LoadResource("resources/demo.xml")
LoadResource("resources/movie.xml")
LoadText("texts/movie.xml")
LoadResource("resources/widgets.xml")
LoadText("texts/demo_texts.xml")
GUI:LoadLayers("layers/demo.xml")
GUI:LoadLayers("layers/movie.xml")
GUI:LoadLayers("layers/settings.xml")
Screen:pushLayer("DemoScreen")
-- The music loop and, quieter, the wind, at the volumes the player chose on the options screen.
ApplyStoredVolumes()
if Sound:PlayTrack("DemoMusic", true, 0.6) then
    WriteLog("demo: music started")
end
Sound:PlaySample("DemoAmbience", true)
SetCustomCursor(true)
