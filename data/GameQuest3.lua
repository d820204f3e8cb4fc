-- The third quest, in the garden: a bird house for the old tree. Three planks found about the
-- garden make the bird house, which is hung on the old tree. Each callback writes what happened to
-- the log; the text lines say what to do next.
local args = QuestArgs

-- The quest ends when the bird house hangs on the old tree; the planks found so far.
local quest3Goals = QuestGoals("Quest3")
local quest3Planks = 0

-- The story starts the quest: the garden comes under the shop (the shop's own switch between the
-- scenes), and the shop, the hall and the garden go into quest mode (the end of this quest tells
-- all three that it is over).
function BeginQuest3()
    if not Screen:isLayerOnScreen("Garden") then
        ShopSwitchScene()
    end
    QuestBegin("Quest3", {"Shop", "Hall", "Garden"})
end

function Quest3Start()
    WriteLog("Quest3Start")
    gameInfo:setLocalString("QuestName", "Quest3")
    quest3Goals.set{"BirdHouse"}
    quest3Planks = 0
    QuestSetLayer("Garden")
    QuestAddText(args{id = "birdhouse", text = "Quest3TextPlanks"})
    gameInfo:SetShowHistory("ThirdQuest")
end

function Quest3Finish()
    WriteLog("Quest3Finish")
    -- The next quest's items lie in the hall unless it says otherwise.
    QuestSetLayer("Hall")
end

function Quest3ItemUserGet(name)
    QuestLogCallback("Quest3", "ItemUserGet", name)
    if string.match(name, "^Plank%d$") then
        quest3Planks = quest3Planks + 1
        if quest3Planks == 3 then
            QuestChangeText(args{id = "birdhouse", text = "Quest3TextTree"})
        end
    end
end

function Quest3ItemActivate(store)
    local name = store:getString("name1", "")
    QuestLogCallback("Quest3", "ItemActivate", store)
    if name == "OldTree" then
        QuestGoalReached(quest3Goals, "BirdHouse", "birdhouse", "HungBirdHouse")
    end
end

-- The callbacks this quest only logs.
QuestLogOnlyCallbacks("Quest3", {
    "ItemMouseDown", "ItemMerge", "ItemWrongActivate", "ItemWrongNumberActivate",
    "AtOnceItemActivate", "ItemEnd",
    "ClickOnVelmer", "VelmerWrongItemActivate", "VelmerWrongNumberItem", "VelmerUseItem",
    "ClickOnDog", "DogWrongItemActivate", "DogWrongNumberItem", "DogUseItem",
})

WriteLog("GameQuest3.lua ran")
