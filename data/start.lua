-- The demo's start script, run once at the loading step: declares the demo's resources and effects,
-- loads the layers and shows the first screen.
LoadResource("resources/demo.xml")
LoadResource("resources/movie.xml")
LoadText("texts/movie.xml")
-- Effect files: XML of version 2 and 1, and one read from its binary twin (burst.pbi).
LoadEffects("effects/demo.xml")
LoadEffects("effects/bubbles.xml")
LoadEffectsGroup("effects/burst.xml", "Demo")
GUI:LoadLayers("layers/demo.xml")
GUI:LoadLayers("layers/movie.xml")
Screen:pushLayer("DemoScreen")
-- The music loop and, quieter, the wind.
Sound:SetAmbienceVolume(40)
if Sound:PlayTrack("DemoMusic", true, 0.6) then
    WriteLog("demo: music started")
end
Sound:PlaySample("DemoAmbience", true)
SetCustomCursor(true)
