-- The butler's script logic (see Person_Logic.lua for when each function is called). His day: when
-- his queue runs dry he draws an idle action by the weights of his settings ("StateProbability" in
-- Velmer_Settings.xml) and Velmer_RunRandomAction turns it into one of his behaviours: walks about
-- the estate, the piano, the drums, the rocking chair, the butterfly, the greeting, a visit to the
-- house, the newspaper and, once the dog has its kennel, games and talks with the dog. A behaviour the estate does not allow yet (no drums bought, a broken
-- chair, rain) gives a walk instead, so every choice queues something.

-- Where he comes back out of the house and the first place he walks to from there. He steps out just
-- left of the door zone (630..707 x 285..317): in it the scenes sort him far back, and the hall's
-- lantern plots and aquarium (the garden's flamingo) by it were drawn over him as he came out.
local houseDoor = IPoint(626, 300)
local outsideDoor = IPoint(534, 313)
-- Above the logical screen: where a visit to the house keeps him out of sight.
local inHouseY = 600

-- One of the texts textId1 .. textIdN, drawn from its own bag.
local function oneOf(prefix, count)
    return prefix .. Random("Velmer" .. prefix, 1, count)
end

-- A few walks and a short pause where they end (a walk with nowhere to go still leaves the pause).
local function walkAbout()
    LP_RunRandomWalking(1 + Random("VelmerWalks", 0, 2), "Walk")
    WaitAndSay("Velmer", 1.5 + Random("VelmerWalkPause", 0, 2), "")
end

-- The behaviours by the names of his idle actions; each answers whether it could run here.
local behaviours = {
    RandomWalking = function() walkAbout() return true end,
    -- The piano and the drum kit stand in the hall: in the garden he would play the air.
    Piano = function(inGarden)
        if inGarden then return false end
        LP_RunPiano("VelmerPiano")
        return true
    end,
    Drums = function(inGarden)
        if inGarden or LP_GetPurchaseProgress("Piano") ~= 3 then return false end
        LP_RunDrums("VelmerPiano")
        return true
    end,
    RockingChair = function(inGarden)
        local chair = gameInfo:getLocalString("KresloState", "Normal")
        if inGarden or IsRain() or (chair ~= "Normal" and chair ~= "Balkon") then return false end
        LP_RunRockingChair(oneOf("RockingInChair", 10))
        return true
    end,
    Butterfly = function(inGarden)
        if inGarden then return false end
        LP_PlayButterfly("")
        return true
    end,
    HelloPlayer = function(inGarden)
        if inGarden then return false end
        LP_RunHelloPlayer("Hello")
        return true
    end,
    -- The dog's games need its kennel and the story's first quest behind the player; the stick game
    -- asks the hall for the kennel, so in the garden it would queue nothing.
    PlayDog = function(inGarden)
        if inGarden or LP_GetPurchaseProgress("Kennel") == 0 or gameInfo:HistoryWasNotShow("FirstQuest") then
            return false
        end
        LP_RunPlayWithDog()
        return true
    end,
    TalkWithDog = function(inGarden)
        if inGarden or LP_GetPurchaseProgress("Kennel") == 0 then return false end
        LP_RunTalkWithDog("", "VelmerCallDog")
        return true
    end,
    House = function() LP_PutInHouse(6 + Random("VelmerHouse", 0, 6)) return true end,
    -- He takes out the paper, reads a while where he stands and puts it away (the talk action that
    -- waits for its phrase pack, "ReadNews", held, never ended in the hall and stopped his day).
    ReadNewspaper = function()
        LP_PlayAnim("ToNewspapper", 1, 1, false)
        LP_PlayAnim("Newspapper", 1, 16, false)
        LP_PlayReversedAnim("ToNewspapper", 1, 1, false)
        return true
    end,
}

-- Starts the behaviour of the idle action (a walk when there is none or it cannot run) and marks its
-- end, so the log tells which behaviours he went through.
local function runBehaviour(action, inGarden)
    local butler = PersonOf("Velmer")
    if butler == nil then return end
    local behaviour = behaviours[action]
    if behaviour == nil or not behaviour(inGarden) then
        action = "RandomWalking"
        walkAbout()
    end
    WriteLog(string.format("Velmer's day: %s from %d,%d", action, math.floor(LP_getX()), math.floor(LP_getY())))
    butler:AddEndMessageToLastAction(Message("DayBehaviourDone", action))
end

-- Back from the house: he steps out of the door before anything else.
local function comeOutOfHouse()
    if LP_getY() < inHouseY then return false end
    LP_SetPosition(houseDoor)
    LP_WalkTo(outsideDoor, 6, 1)
    WriteLog("Velmer's day: out of the house")
    return true
end

local function nextBehaviour()
    if comeOutOfHouse() then return end
    local butler = PersonOf("Velmer")
    if butler ~= nil then butler:RunRandomAction(false) end
end

-- The first time he looks for something to do in the hall he stands at his place and welcomes the
-- player; his day begins after that.
local welcomedInHall = false
local function welcome()
    if welcomedInHall then return false end
    welcomedInHall = true
    LP_WalkTo(IPoint(417, 256), -1, 1)
    WaitAndSay("Velmer", 2, "Velmer_Hall")
    WriteLog("Velmer's day: welcome")
    return true
end

function Velmer_Logic()
    if not MaybeStartTreeTalk() and not welcome() then nextBehaviour() end
end
function Velmer_Garden_Logic() nextBehaviour() end
-- In a quest he goes to his place in the hall and waits there for what the player brings him.
-- The quest's start names the place (QuestVelmerPlace); he walks there once a quest, so that a
-- place he cannot reach does not keep him walking.
local questWalkedTo = nil
function Velmer_Quest_Logic()
    local place = QuestVelmerPlace
    if place ~= nil and IsHall() and questWalkedTo ~= place and
        (math.abs(LP_getX() - place.x) > 2 or math.abs(LP_getY() - place.y) > 2) then
        questWalkedTo = place
        LP_WalkTo(place, 3, 1)
        return
    end
    WriteLog("Velmer waits in the quest")
    WaitAndSay("Velmer", 3, "Velmer_Quest")
end
function Velmer_Tutorial_Logic(tutorialName) WaitAndSay("Velmer", 3, "Velmer_Tutorial") end
function Velmer_RunRandomActionInMainMenu() WaitAndSay("Velmer", 5, "Velmer_Menu") end
function Velmer_RunRandomActionEndGame() WaitAndSay("Velmer", 4, "Velmer_EndGame") end

-- An idle action by name ("Sitting" comes from his play with the dog: a pause).
function Velmer_RunRandomAction(action)
    if action == "Sitting" then
        WaitAndSay("Velmer", 3, "Velmer_Idle")
        return
    end
    runBehaviour(action, not IsHall())
end

-- Keeping quiet (the screensaver's silent turns): only walks and pauses, without a word.
function Velmer_RunRandomActionMolcha(action)
    if action == "RandomWalking" then
        LP_RunRandomWalking(1, "")
        WaitAndSay("Velmer", 1.5, "")
    else
        WaitAndSay("Velmer", 3, "")
    end
end

local function screensaverAction(message)
    local variables = message:getVariables()
    if variables:getBool("silenty") then
        Velmer_RunRandomActionMolcha(variables:getString("nameAction"))
    else
        Velmer_RunRandomAction(variables:getString("nameAction"))
    end
end

function Velmer_RunRandomActionScreensaver_Garden(message) screensaverAction(message) end
function Velmer_RunRandomActionScreensaver_Hall(message) screensaverAction(message) end

-- The butler's hooks. Messages he does not know himself come to Velmer_AcceptMessage before his
-- own handler; the shop tells him of the end game here: its closing dialogue starts
-- ("OnShowEndGameDialog") and, after the closing of the eyes, its panel is in
-- ("OnEndGameEffectsReady"), where he says his farewell.
function Velmer_AcceptMessage(message)
    local name = message:getPublisher()
    if name == "OnShowEndGameDialog" or name == "OnEndGameEffectsReady" then
        WriteLog("Velmer_AcceptMessage " .. name)
    end
    if name == "DayBehaviourDone" then
        WriteLog("Velmer's day: " .. message:getData() .. " done")
    end
    if name == "OnEndGameEffectsReady" and PersonOf("Velmer") ~= nil then
        Velmer_RunRandomActionEndGame()
    end
end

-- A click on the butler: his day gives way to the player. He leaves what he is doing (getting up,
-- putting down what he holds), stands a moment, says so and sends a heart; his day goes on after.
function VelmerOnClick(message)
    WriteLog("VelmerOnClick after " .. string.format("%.1f", message:getVariables():getFloat("TimeFromLastClick")) .. " s")
    local butler = PersonOf("Velmer")
    if butler == nil then return end
    butler:FastFinishCurrentBehaviuor(true)
    butler:Wait(2)
    butler:AcceptMessage(Message("TalkText", "Velmer_Click"))
    butler:AcceptMessage(Message("RunHearts"))
end

-- A click the scenes hand to the scripts (and the butler's, on his way to the phone, with the
-- seconds since his last click).
function OnClick(message)
    WriteLog("OnClick " .. message:getData() .. " after " ..
        string.format("%.1f", message:getVariables():getFloat("TimeFromLastClick")) .. " s")
end

-- The phone calls' script (PhoneDialog.xml): told of every phrase of the call that ended.
function PhoneDialogHeard(message)
    WriteLog("PhoneDialogHeard " .. message:getPublisher() .. " " .. message:getData())
end

-- His comments on what the player bought or redecorated.
function TalkAfterPurchase(purchase) WaitAndSay("Velmer", 2, "Velmer_Purchase") end
function TalkAfterDesign(purchase) WaitAndSay("Velmer", 2, "Velmer_Design") end
function Velmer_IsBuy(purchase) WaitAndSay("Velmer", 2, "Velmer_Purchase") end
function Velmer_NotBuy() WaitAndSay("Velmer", 1, "") end

-- The stick game is over.
function AfterPlayDog() WaitAndSay("Velmer", 2, "Velmer_AfterPlayDog") end

-- A developer key for a short cartoon: the demo only notes it.
function SomeMult(message) WriteLog("SomeMult " .. message:getPublisher()) end

-- The hall hands clicks on its objects to ClickOnObject; those the butler can use reach him as
-- "StartAction" with the name he knows them by.
local butlerClickNames = { Kennel = "Kennel", Phone = "Phone", Chair1 = "Kreslo", Bench = "Bench" }
function ClickOnObject(message)
    local name = butlerClickNames[message:getVariables():getString("name")]
    local butler = PersonOf("Velmer")
    if name == nil or butler == nil then return end
    local action = Message("StartAction")
    action:getVariables():setString("name", name)
    butler:AcceptMessage(action)
end

-- Called at once when a behaviour has started that the scripts finish ("House": he went into the
-- house; the logic brings him back out when his waits have run).
function LP_AfterAction(action)
    WriteLog("LP_AfterAction " .. tostring(action))
end

-- The greeting at a stay point (the butler's handler passes its message on): he greets the player
-- with the hall's phrase; the log tells who greets and the tree the stay point names.
function StartHelloPlayer(message)
    local variables = message:getVariables()
    WriteLog("StartHelloPlayer " .. variables:getString("person") .. " " .. variables:getString("tree"))
    local butler = PersonOf("Velmer")
    if butler ~= nil then butler:AcceptMessage(Message("TalkText", "Velmer_Hall")) end
end

WriteLog("Velmer.lua ran")
