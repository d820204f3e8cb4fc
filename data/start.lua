-- The demo's start script, the last of the loading scripts: declares the demo's resources, texts and
-- effects, loads the menu and the demo screens, and tells the loading screen that loading has finished.
LoadResource("resources/demo.xml")
LoadResource("resources/movie.xml")
-- The story movie, the new player's name screen and the closing film.
LoadResource("resources/story_movie.xml")
LoadText("texts/story_movie.xml")
-- The credits screen: its pictures, page fonts and page texts.
LoadResource("resources/credits.xml")
LoadText("texts/credits.xml")
LoadText("texts/movie.xml")
LoadResource("resources/mult.xml")
LoadText("texts/mult.xml")
LoadResource("resources/widgets.xml")
LoadResource("resources/skeleton.xml")
LoadResource("resources/transitions.xml")
-- The hall's purchase sounds.
LoadResource("resources/hall.xml")
-- The birds' and butterflies' pictures and sounds.
LoadResource("resources/birds.xml")
-- The estate decorations' pictures, and the hall's rain and thunder.
LoadResource("resources/estate.xml")
LoadText("texts/demo_texts.xml")
-- The characters' speech: bubble, dream cloud, their sounds and test texts.
LoadResource("resources/speech.xml")
LoadText("texts/speech.xml")
-- The dialogue windows' bubble, ring and continue hint, and the animated heads.
LoadResource("resources/train.xml")
-- The butler: his frames, footsteps, pose sounds and texts.
LoadResource("resources/velmer.xml")
LoadResource("resources/dog.xml")
LoadText("texts/velmer.xml")
-- The tutorial: its arrow, skip panel, buttons, aura and "TrainOut" sound, and its texts. Before the
-- layers: the level screen and the shop make their tutorials, which look these up, as they load.
LoadResource("resources/tutorial.xml")
LoadText("texts/tutorial.xml")
-- The phrases of the dialogue trees.
LoadText("texts/dialog_trees.xml")
-- Effect files: XML of version 2 and 1, and one read from its binary twin (burst.pbi).
LoadEffects("effects/demo.xml")
LoadEffects("effects/bubbles.xml")
LoadEffects("effects/ispy.xml")
LoadEffects("effects/scene_objects.xml")
LoadEffects("effects/birds.xml")
LoadEffects("effects/estate.xml")
LoadEffects("effects/hall.xml")
LoadEffects("effects/characters.xml")
LoadEffects("effects/shop.xml")
LoadEffectsGroup("effects/burst.xml", "Demo")
GUI:LoadLayers("layers/demo.xml")
GUI:LoadLayers("layers/movie.xml")
GUI:LoadLayers("layers/story_movie.xml")
GUI:LoadLayers("layers/credits.xml")
GUI:LoadLayers("layers/mult.xml")
GUI:LoadLayers("layers/settings.xml")
GUI:LoadLayers("layers/menu.xml")
GUI:LoadLayers("layers/ingame_menu.xml")
GUI:LoadLayers("layers/transitions.xml")
local finished = Message("LoadingFinished")
finished:setTargetLayer("LoadScreen")
messageManager:putMessage(finished)
-- The music loop and, quieter, the wind, at the volumes the player chose on the options screen.
ApplyStoredVolumes()
if Sound:PlayTrack("DemoMusic", true, 0.6) then
    WriteLog("demo: music started")
end
Sound:PlaySample("DemoAmbience", true)
SetCustomCursor(true)
-- The dialogue windows around levels and in quests: their sound, texts and layers (each window's
-- layer is named by the dialogue files' phrases).
LoadResource("resources/dialogs.xml")
LoadText("texts/dialogs.xml")
GUI:LoadLayers("layers/dialogs.xml")
-- The hidden-object level: its fonts, sounds and texts, and its layer.
LoadResource("resources/ispy.xml")
LoadResource("resources/statbutler.xml")
LoadText("texts/ispy.xml")
-- The statistics sheet after a won level: its pictures, samples and texts, and its four tips.
LoadResource("resources/statistics.xml")
LoadText("texts/statistics.xml")
gameInfo:setGlobalInt("NumOfTips", 4)
GUI:LoadLayers("Panel_GUI.xml")
-- The estate panel's purchase catalogue pictures, its cash's font and click, and the purchases'
-- texts, and the letters' pictures, sounds and texts, before the shop layer whose shop (and its
-- letter) takes them when it is made.
LoadResource("resources/shop.xml")
LoadText("texts/shop.xml")
LoadResource("resources/letter.xml")
LoadText("texts/letter.xml")
-- The newspaper's pages, photo, texts and sound, and the main menu's logo group.
LoadResource("resources/shop_story.xml")
LoadText("texts/shop_story.xml")
-- The quests: their samples, panel fonts, effects and texts.
LoadResource("resources/quests.xml")
LoadEffects("effects/quests.xml")
LoadText("texts/quests.xml")
-- The shop layer the levels return to.
GUI:LoadLayers("layers/shop.xml")
-- The help overlay the estate's "Hint" opens: its pictures, texts and layer.
LoadResource("resources/help.xml")
LoadText("texts/help.xml")
GUI:LoadLayers("layers/help.xml")
-- The bonus screens the main menu opens: their pictures and layers (their frame is the shop's).
LoadResource("resources/bonus.xml")
GUI:LoadLayers("layers/bonus.xml")
-- The developer editors' drop lists.
LoadResource("resources/editors.xml")
GUI:LoadLayers("layers/editors.xml")
-- The hall's bird cage and fountain, the dog's bone and stick, and the fountain's spray.
LoadResource("resources/cage_fountain.xml")
LoadEffects("effects/fountain.xml")
-- The hall's end-of-game celebration: the guest's animations and the rockets' effects.
LoadResource("resources/hall_end.xml")
LoadEffects("effects/hall_end.xml")
-- The garden: its fireworks' sounds and effects, and its layer (built by OpenGarden).
LoadResource("resources/garden.xml")
LoadEffects("effects/garden.xml")
-- The garden's rain: its overlay and drop pictures, its splashes and the puddles' rings.
LoadResource("resources/garden_rain.xml")
LoadEffects("effects/garden_rain.xml")
-- The garden's fountain, pond, lotus and swan food: their pictures and effects.
LoadResource("resources/garden_water.xml")
LoadEffects("effects/garden_water.xml")
GUI:LoadLayers("layers/garden.xml")
-- The garden's trees, bushes, lamps and swings, and the lamps' light.
LoadResource("resources/garden_plants.xml")
LoadEffects("effects/lanterns.xml")
-- The script functions the tutorial's step files name: one called with a step's name as the step
-- shows, one with the last step's name as the tutorial ends, one when the player clicks the light of an
-- aura step.
function TutorialStepShown(stepName)
    WriteLog("Tutorial: step " .. stepName .. " shown")
end
function TutorialHidden(stepName)
    WriteLog("Tutorial: done after " .. stepName)
end
function TutorialAuraClicked(message)
    WriteLog("Tutorial: aura clicked (" .. message:getPublisher() .. ")")
end
