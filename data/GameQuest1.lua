-- The first quest's callbacks: each one writes what happened to the log, and the quest answers the
-- steps that change the scene: text lines say what to do next, the candle shows beside the opened
-- door, the dripping tap can be turned off once the pipe is mended, the chest closes for good once
-- it is empty, and the quest ends when the door, the tap and the butler's and the dog's wishes are
-- done. Until then a line always says what is left: the door's and the pipe's at first (the pipe's
-- becomes the tap's once the pipe is mended), the butler's wish once the door is open, the dog's
-- once the tap is off; at most three lines (with the chest's) fit the panel.
local args = QuestArgs

-- What is left to do before the quest ends, and how many of the chest's things were taken.
local quest1Goals = QuestGoals("Quest1")
local quest1FromChest = 0

-- The line about the butler's or the dog's wish, while that wish is still to do.
local function quest1ShowWish(goal, id, text)
    if quest1Goals.left(goal) then
        QuestAddText(args{id = id, text = text})
    end
end

-- The story starts the quest with the shop, the hall and the garden in quest mode (the hall and
-- the garden then draw the quest's items).
function BeginQuest1()
    QuestBegin("Quest1", {"Shop", "Hall", "Garden"})
end

function Quest1Start()
    WriteLog("Quest1Start")
    gameInfo:setLocalString("QuestName", "Quest1")
    quest1Goals.set{"Door", "Pipe", "Velmer", "Dog"}
    quest1FromChest = 0
    QuestSetLayer("Hall")
    -- The old key on the wall would be taken for a quest item.
    QuestPermanentItemSetVisible("OldKey", false)
    QuestAddText(args{id = "door", text = "Quest1TextDoor"})
    QuestAddText(args{id = "pipe", text = "Quest1TextPipe"})
    -- The butler also takes the fishing rod, the dog the coin from the chest; the fishing rod's hook
    -- lifts the door's latch as well as the wrench does.
    QuestVelmerAddNeed(args{need = "FishingRod"})
    QuestDogAddNeed(args{need = "Coin"})
    QuestItemAddNeed(args{name = "Door", need = "FishingRod"})
    -- Where the butler and the dog wait for what the player brings them (clear of the quest's
    -- items, so that a click there is a click on them); the butler walks there (Velmer.lua). The
    -- dog comes into the hall with the first quest and waits at its place.
    QuestVelmerPlace = IPoint(417, 256)
    gameInfo:SetShowHistory("FirstQuest")
    local dog = PersonOf("Dog")
    if dog ~= nil then dog:SetPosition(IPoint(520, 200)) end
end

function Quest1Finish()
    WriteLog("Quest1Finish")
    QuestPermanentItemSetVisible("OldKey", true)
end

function Quest1ItemMouseDown(name)
    QuestLogCallback("Quest1", "ItemMouseDown", name)
    if name == "Chest" and not QuestTextExist(args{id = "chest"}) and quest1FromChest == 0 then
        QuestAddText(args{id = "chest", text = "Quest1TextChest"})
    end
end

function Quest1ItemUserGet(name)
    QuestLogCallback("Quest1", "ItemUserGet", name)
    if name == "Wrench" then
        QuestChangeText(args{id = "door", text = "Quest1TextDoorWrench"})
    elseif name == "Ring" or name == "Coin" then
        quest1FromChest = quest1FromChest + 1
        if quest1FromChest == 2 then
            QuestRemoveText(args{id = "chest"})
            QuestCloseArea(1)
        end
    end
end

QuestLogOnlyCallbacks("Quest1", {
    "ClickOnVelmer", "VelmerWrongItemActivate", "VelmerWrongNumberItem",
    "ClickOnDog", "DogWrongItemActivate", "DogWrongNumberItem",
    "ItemMerge", "ItemWrongActivate", "ItemWrongNumberActivate", "AtOnceItemActivate",
})

function Quest1VelmerUseItem(name)
    QuestLogCallback("Quest1", "VelmerUseItem", name)
    QuestRemoveText(args{id = "velmer"})
    quest1Goals.done("Velmer")
end
function Quest1DogUseItem(name)
    QuestLogCallback("Quest1", "DogUseItem", name)
    QuestRemoveText(args{id = "dog"})
    quest1Goals.done("Dog")
end

function Quest1ItemEnd(store)
    QuestLogCallback("Quest1", "ItemEnd", store)
    if store:getString("name", "") == "Tap" then
        QuestRemoveText(args{id = "pipe"})
        quest1ShowWish("Dog", "dog", "Quest1TextDog")
        quest1Goals.done("Pipe")
    end
end

function Quest1ItemActivate(store)
    local name = store:getString("name1", "")
    QuestLogCallback("Quest1", "ItemActivate", store)
    if name == "Door" then
        QuestRemoveText(args{id = "door"})
        quest1ShowWish("Velmer", "velmer", "Quest1TextVelmer")
        -- The candle lights up just right of the door.
        local x = QuestItemGetX(args{name = "Door"})
        local y = QuestItemGetY(args{name = "Door"})
        QuestItemSetPosition(args{name = "Candle", x = x + 60, y = y - 10})
        QuestItemSetVisible(args{name = "Candle", visible = true})
        quest1Goals.done("Door")
    elseif name == "Pipe" then
        QuestChangeText(args{id = "pipe", text = "Quest1TextTap"})
        -- Mended, the pipe lets the tap be turned off: a click takes it away.
        QuestItemSetWork(args{name = "Tap", work = true})
    elseif name == "Tap" then
        QuestItemSetVisible(args{name = "Tap", visible = false, now = true})
    end
end
WriteLog("GameQuest1.lua ran")
