-- The garden screensaver's start script, run instead of "start.lua" when the game is started with
-- "/screensaver_garden": the garden in the player's saved looks, without sound. A press or a fast
-- move of the mouse ends it.
Log_WriteMessage("Screensaver start: " .. gameInfo:getGlobalString("ScreensaverMode", "") .. ", price "
    .. GetPrice(1) .. ", screensaver " .. tostring(gameInfo:IsScreenSaver()))
-- The butler: his frames, sounds and speech.
LoadResource("resources/speech.xml")
LoadResource("resources/velmer.xml")
LoadResource("resources/dog.xml")
-- The birds' pictures, chirps and effects.
LoadResource("resources/birds.xml")
LoadEffects("effects/birds.xml")
-- The garden's own pictures and effects: fireworks, rain, the fountain and the pond.
LoadResource("resources/garden.xml")
LoadEffects("effects/garden.xml")
LoadResource("resources/garden_rain.xml")
LoadEffects("effects/garden_rain.xml")
LoadResource("resources/garden_water.xml")
LoadEffects("effects/garden_water.xml")
-- The garden's trees, bushes, lamps and swings, and the lamps' light.
LoadResource("resources/garden_plants.xml")
LoadEffects("effects/lanterns.xml")
GUI:LoadLayers("layers/garden.xml")
OpenGarden()
