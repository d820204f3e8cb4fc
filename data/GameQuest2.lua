-- The second quest, in the hall: flowers for the collector's visit. The scissors cut a rose from
-- the rose bush, the ribbon ties the rose into a bouquet, and the butler takes the bouquet. Each
-- callback writes what happened to the log; the text lines say what to do next.
local args = QuestArgs

-- The quest ends when the butler has the bouquet.
local quest2Goals = QuestGoals("Quest2")

-- The story starts the quest with the shop and the hall in quest mode. The garden stays out of it:
-- the end of this quest tells only the hall and the shop that the quest is over.
function BeginQuest2()
    QuestBegin("Quest2", {"Shop", "Hall"})
end

function Quest2Start()
    WriteLog("Quest2Start")
    gameInfo:setLocalString("QuestName", "Quest2")
    quest2Goals.set{"Bouquet"}
    QuestSetLayer("Hall")
    -- The old key on the wall would be taken for a quest item.
    QuestPermanentItemSetVisible("OldKey", false)
    QuestAddText(args{id = "rose", text = "Quest2TextRose"})
    -- The butler waits at his place (Velmer.lua walks him there), clear of the quest's items.
    QuestVelmerPlace = IPoint(417, 256)
    gameInfo:SetShowHistory("SecondQuest")
end

function Quest2Finish()
    WriteLog("Quest2Finish")
    QuestPermanentItemSetVisible("OldKey", true)
end

function Quest2ItemUserGet(name)
    QuestLogCallback("Quest2", "ItemUserGet", name)
    if name == "Rose" then
        QuestChangeText(args{id = "rose", text = "Quest2TextBouquet"})
    elseif name == "Bouquet" then
        QuestChangeText(args{id = "rose", text = "Quest2TextVelmer"})
    end
end

function Quest2ItemActivate(store)
    local name = store:getString("name1", "")
    QuestLogCallback("Quest2", "ItemActivate", store)
    if name == "RoseBush" then
        -- The cut rose shows beside the bush, to be taken.
        QuestItemSetVisible(args{name = "Rose", visible = true})
        QuestChangeText(args{id = "rose", text = "Quest2TextTakeRose"})
    end
end

function Quest2VelmerUseItem(name)
    QuestLogCallback("Quest2", "VelmerUseItem", name)
    if name == "Bouquet" then
        QuestGoalReached(quest2Goals, "Bouquet", "rose")
    end
end

-- The callbacks this quest only logs.
QuestLogOnlyCallbacks("Quest2", {
    "ItemMouseDown", "ItemMerge", "ItemWrongActivate", "ItemWrongNumberActivate",
    "AtOnceItemActivate", "ItemEnd",
    "ClickOnVelmer", "VelmerWrongItemActivate", "VelmerWrongNumberItem",
    "ClickOnDog", "DogWrongItemActivate", "DogWrongNumberItem", "DogUseItem",
})

WriteLog("GameQuest2.lua ran")
