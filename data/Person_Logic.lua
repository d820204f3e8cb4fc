-- The characters' script logic. Whenever a character's action queue runs dry the game calls the
-- global function named by its person name ("Velmer", "Dog") and its mode:
--   _Logic (hall), _Garden_Logic, _Quest_Logic, _Tutorial_Logic(tutorialName), _Dialog_Action,
--   _RunRandomActionInMainMenu, _RunRandomActionEndGame,
--   _RunRandomActionScreensaver_Garden(message) / _Hall(message) in screensaver mode (the message's
--   variables hold "nameAction" and "silenty"),
-- and an idle action drawn by weight comes to _RunRandomAction(name) or, keeping quiet,
-- _RunRandomActionMolcha(name) ("RandomWalking" when none was drawn). Each function must queue at
-- least one action; one that queues nothing costs the character a one-second wait.
-- The butler's functions are in Velmer.lua, the dialogue trees' (_Dialog_Action, _TalkActionById) in
-- Dialog_Logic.lua; the dog's and the helpers both use are here.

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

-- The dog: a short trot, then a sit with a bark now and then.
local function dogStroll(x, y, textId)
    Dog_WalkTo(IPoint(x, y), -1, 1, false)
    WaitAndSay("Dog", 3, textId)
end

function Dog_Logic() dogStroll(420, 160, "") end
function Dog_Garden_Logic() dogStroll(380 + Random("DogStrollX", 0, 12) * 10, 90 + Random("DogStrollY", 0, 6) * 10, "") end
function Dog_Quest_Logic() WaitAndSay("Dog", 2, "") end
function Dog_Tutorial_Logic(tutorialName) WaitAndSay("Dog", 2, "") end
function Dog_RunRandomAction(action) dogStroll(400, 120, "Dog_Woof") end
function Dog_RunRandomActionMolcha(action) dogStroll(400, 120, "") end
function Dog_RunRandomActionInMainMenu() WaitAndSay("Dog", 4, "") end
function Dog_RunRandomActionEndGame() WaitAndSay("Dog", 4, "Dog_Woof") end
function Dog_RunRandomActionScreensaver_Garden(message) dogStroll(400, 120, "") end
function Dog_RunRandomActionScreensaver_Hall(message) WaitAndSay("Dog", 3, "") end

WriteLog("Person_Logic.lua ran")
