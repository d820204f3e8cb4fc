-- The preload, run while the splashes show (on a worker thread when "loadStream" is on): what the
-- loading screen itself needs, so that it can show as soon as the splashes end.
LoadResource("resources/preload.xml")
LoadText("texts/shell.xml")
GUI:LoadLayers("layers/loading.xml")
WriteLog("preload done")
