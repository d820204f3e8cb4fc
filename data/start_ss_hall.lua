-- The hall screensaver's start script, run instead of "start.lua" when the game is started with
-- "/screensaver_hall": the hall in the player's saved looks, without sound. A press or a fast move
-- of the mouse ends it.
Log_WriteMessage("Screensaver start: " .. gameInfo:getGlobalString("ScreensaverMode", "") .. ", price "
    .. GetPrice(1) .. ", screensaver " .. tostring(gameInfo:IsScreenSaver()))
-- The butler: his frames, sounds and speech.
LoadResource("resources/speech.xml")
LoadResource("resources/velmer.xml")
LoadResource("resources/dog.xml")
-- The birds' pictures, chirps and effects.
LoadResource("resources/birds.xml")
LoadEffects("effects/birds.xml")
-- The bird cage's and the fountain's pictures, the dog's bone and stick, the fountain's spray.
LoadResource("resources/cage_fountain.xml")
LoadEffects("effects/fountain.xml")
-- The end-of-game celebration's guest animations (its objects are in the hall, though not shown).
LoadResource("resources/hall_end.xml")
GUI:LoadLayers("layers/hall.xml")
Screen:pushLayer("Hall")
