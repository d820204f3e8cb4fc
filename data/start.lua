-- The demo's start script, run once at the loading step: declares the demo's resources, loads the
-- layers and shows the first screen.
LoadResource("resources/demo.xml")
GUI:LoadLayers("layers/demo.xml")
Screen:pushLayer("DemoScreen")
SetCustomCursor(true)
