-- The characters' script logic. Whenever a character's action queue runs dry the game calls the
-- global function named by its person name ("Velmer", "Dog") and its mode:
--   _Logic (hall), _Garden_Logic, _Quest_Logic, _Tutorial_Logic(tutorialName), _Dialog_Action,
--   _RunRandomActionInMainMenu, _RunRandomActionEndGame,
--   _RunRandomActionScreensaver_Garden(message) / _Hall(message) in screensaver mode (the message's
--   variables hold "nameAction" and "silenty"),
-- and an idle action drawn by weight comes to _RunRandomAction(name) or, keeping quiet,
-- _RunRandomActionMolcha(name) ("RandomWalking" when none was drawn). Each function must queue at
-- least one action; one that queues nothing costs the character a one-second wait.
-- The dog has its own logic (below). The butler's functions are in Velmer.lua, the dialogue trees'
-- (_Dialog_Action, _TalkActionById) in Dialog_Logic.lua; the dog's and the helpers both use are here.

-- The character of that person name, or nil (logged by the game) when its scene has none.
function PersonOf(name)
    return GetPers(name)
end

-- A wait of `time` seconds with the phrase said half a second into it.
function WaitAndSay(name, time, textId)
    local person = PersonOf(name)
    if person == nil then return end
    person:Wait(time)
    if textId ~= nil and textId ~= "" then
        person:AddTalkWindowToLastAction(0.5, textId)
    end
end

-- The dog asks only "Dog_Logic" (in the hall and in the garden) and, in a quest, "Dog_Quest_Logic".
-- Its own day: mostly it wanders (a few random walks with idles between them, its tail among them),
-- now and then it plays on the spot, and now and then it naps in its kennel (the rain sends it
-- there by the message "StartRain").
function Dog_Logic()
    -- In a dialogue tree the dog takes its turn (Dialog_Logic.lua) before anything of its own.
    if DogTreeTalkLogic ~= nil and DogTreeTalkLogic() then return end
    local pick = Random("DogIdle", 0, 5)
    if pick == 0 then
        WriteLog("Dog's day: sleeps")
        Dog_GoInKennel()
    elseif pick == 1 then
        WriteLog("Dog's day: plays")
        Dog_PlayAnim("Dog_ToPlay", 1, 1, false)
        Dog_PlayAnim("Dog_Play", 1, 4 + Random("DogPlays", 0, 4), false)
        Dog_PlayReversedAnim("Dog_ToPlay", 1, 1, false)
    else
        WriteLog("Dog's day: wanders")
        Dog_RunRandomWalking(1 + Random("DogWalks", 0, 2))
    end
end

function Dog_Quest_Logic() WaitAndSay("Dog", 2, "") end

WriteLog("Person_Logic.lua ran")
