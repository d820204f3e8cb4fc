-- The story movie's and the closing film's handlers: run by their layer file before the layers are
-- made. Each layer is popped once, however many "CloseWindow" or "Exit" posts arrive (a click and
-- the film's own fade may both post one).

function StoryLog(text)
    WriteLog("story: " .. text)
end

local storyOnScreen = false

local function StoryWidget()
    return GUI:getLayer("MoviePlayer"):getWidget("MoviePlayerWidget")
end

local function CloseStory()
    if storyOnScreen then
        storyOnScreen = false
        StoryWidget():AcceptMessage(Message("Stop"))
        Screen:popLayer()
    end
end

-- The handler of the layer "MoviePlayer": the film starts when the layer opens; the skip button
-- leads to the name screen; "Ok" makes the typed name a new player (an empty one the first free
-- "Player N", as the profile screen does), or says it is taken; "Back" (its button or Escape)
-- leaves the name screen without a new player.
function MoviePlayerHandler(message)
    if message:is("Layer", "Init") then
        storyOnScreen = true
        StoryWidget():AcceptMessage(Message("Play"))
        StoryLog("movie started")
    elseif message:is("FinishMovie") then
        StoryLog("movie finished")
    elseif message:is("SkipButton", "press") then
        StoryWidget():AcceptMessage(Message("Skip"))
        StoryLog("name screen")
    elseif message:is("Ok", "press") then
        local name = StoryWidget():QueryState(Message("Text")):getData()
        if name == "" then
            name = FreePlayerName()
        end
        if gameInfo:AddNewPlayer(name) then
            StoryLog("new player " .. name)
            CloseStory()
        elseif gameInfo:isPlayerExist(name) then
            StoryWidget():AcceptMessage(Message("ExistPlayer"))
            StoryLog("name taken " .. name)
        else
            StoryLog("the player list is full")
        end
    elseif message:is("Back", "press") then
        StoryLog("name screen left")
        CloseStory()
    elseif message:is("CloseWindow") or message:is("Exit") then
        CloseStory()
    end
end

-- The handler of the layer "EndMoviePlayerWidget": the film starts when the layer opens and the
-- layer closes on the widget's "CloseWindow".
EndMovieHandler = ScreenLayerHandler("EndMoviePlayerWidget", "EndMoviePlayerWidget", "Play", function(step)
    StoryLog("end movie " .. step)
end)
