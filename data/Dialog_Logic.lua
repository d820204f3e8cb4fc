-- The dialogue trees of DialogSettings.xml as the demo's butler and dog play them.
-- A script starts a tree with StartTreeTalk(tree, vertex) (the butler alone) or
-- StartPairTalk(tree, vertex) (the butler and the dog). While a character is in a dialogue and
-- has nothing to do, the game calls <person>_Dialog_Action: the first time he walks to his place
-- and reports "ReadyToDialog". Each phrase then comes to <person>_TalkActionById(textId): the
-- phrase's speaker says it and the other one listens a little longer, so that the butler's end of
-- a step ends the dog's part too (the trees move on at every end they hear). A text id ending in
-- "_End" is a tree's last phrase. A click on either ends the talk and comes to PersOnClick.

local treeTalk = { ready = {}, over = false, pair = false }
-- The dog stands in front of the second row of purchases and beside the first (the kennel's box
-- would hide it and take the click meant for it).
local places = { Velmer = IPoint(417, 256), Dog = IPoint(350, 205) }

local function freshTalk() treeTalk = { ready = {}, over = false, pair = false } end

function StartTreeTalk(tree, vertex)
    freshTalk()
    WriteLog("Tree talk " .. tree .. " starts")
    StartDialog(tree, vertex)
end

function StartPairTalk(tree, vertex)
    freshTalk()
    treeTalk.pair = true
    WriteLog("Tree talk " .. tree .. " starts with the dog")
    StartDialogWithPerson(tree, vertex, "Velmer_Dog")
end

-- Every sixth time the butler looks for something to do in the hall he starts a talk: with the
-- dog once its kennel is bought and it lives in the hall (the hall moves it only after the story
-- "FirstQuest"; a frozen dog would never come to its place), else alone. True when he did.
local hallLogicRuns = 0
function MaybeStartTreeTalk()
    hallLogicRuns = hallLogicRuns + 1
    if hallLogicRuns % 6 ~= 0 then return false end
    if IsPurchaseExist("Kennel") and GetPers("Dog") ~= nil and gameInfo:HistoryWasShow("FirstQuest") then
        StartPairTalk("VelmerDog", 0)
    else
        StartTreeTalk("VelmerAlone", 0)
    end
    WaitAndSay("Velmer", 0.5, "")
    return true
end

local function dialogAction(name)
    local person = PersonOf(name)
    if person == nil then return end
    if not treeTalk.ready[name] then
        treeTalk.ready[name] = true
        if name == "Velmer" then
            LP_WalkTo(places.Velmer, 2, 1)
        else
            Dog_WalkTo(places.Dog, 6, 1, false)
        end
        person:Wait(0.3)
        person:AddEndMessageToLastAction(Message("ReadyToDialog"))
    elseif treeTalk.over and name == "Velmer" then
        -- His own tree has said its last phrase: his fast finish ends his part in it.
        WriteLog("Tree talk over: Velmer leaves it")
        LP_FastFinishCurrentBehav()
        person:Wait(0.5)
    else
        person:Wait(0.5)
    end
end

function Velmer_Dialog_Action() dialogAction("Velmer") end
function Dog_Dialog_Action() dialogAction("Dog") end

-- A dog whose own logic is asked even while it is in a tree calls this first: it walks the dog into
-- place once for a talk with the butler; true when it queued that.
function DogTreeTalkLogic()
    if not treeTalk.pair or treeTalk.ready.Dog or treeTalk.over then return false end
    dialogAction("Dog")
    return true
end

local function isDogLine(textId) return string.find(textId, "_Woof", 1, true) ~= nil end

-- The butler hears every phrase of every tree: he writes it to the log.
function Velmer_TalkActionById(textId)
    WriteLog("Tree phrase " .. textId)
    if string.sub(textId, -4) == "_End" then treeTalk.over = true end
    local butler = PersonOf("Velmer")
    if butler == nil then return end
    if isDogLine(textId) then
        butler:Wait(3)
    else
        butler:Wait(4)
        butler:AddTalkWindowToLastAction(0.1, textId)
    end
end

function Dog_TalkActionById(textId)
    local dog = PersonOf("Dog")
    if dog == nil then return end
    if isDogLine(textId) then
        dog:Wait(3.6)
        dog:AddTalkWindowToLastAction(0.1, textId)
    else
        dog:Wait(6)
    end
end

-- A click on the butler or the dog during a talk: the talk is over, and the butler says so.
function PersOnClick(message)
    local variables = message:getVariables()
    WriteLog("PersOnClick " .. variables:getString("personDialog") .. " " .. variables:getString("onClick"))
    treeTalk.over = true
    local butler = PersonOf("Velmer")
    if butler ~= nil then butler:AcceptMessage(Message("TalkText", "Tree_Clicked")) end
end

WriteLog("Dialog_Logic.lua ran")
