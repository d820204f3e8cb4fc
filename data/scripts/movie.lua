-- The movie screen's script: run by its layer file before the layer is made.

-- The story movie the shop is showing, while the screen plays one for it (nil otherwise): its end
-- ends the shop's story, its "Back" skips it.
local storyMovie = nil

-- The shop's story movie: the movie screen goes over the shop and plays the demo clip.
function PlayStoryMovie(name)
    storyMovie = name
    DemoLog("story movie " .. name)
    Screen:pushLayer("MovieScreen")
end

local function closeMovie(movie)
    movie:AcceptMessage(Message("Stop"))
    movie:AcceptMessage(Message("ReleaseResource"))
    Screen:popLayer()
end

-- A story movie hands its end to the shop: played to its end, or skipped.
local function endStoryMovie(movie, shopMessage)
    DemoLog("story movie " .. storyMovie .. " ends: " .. shopMessage)
    storyMovie = nil
    closeMovie(movie)
    ShopSend(shopMessage)
end

-- The handler of the layer "MovieScreen": the movie starts when the screen opens; what the player
-- reports (scene changes, the end, the end of the closing photo) goes to the log.
function MovieScreenHandler(message)
    local movie = GUI:getLayer("MovieScreen"):getWidget("movie")
    if message:is("Layer", "Init") then
        movie:AcceptMessage(Message("Play", "demo"))
        DemoLog("movie started")
    elseif message:is("NextScene") then
        DemoLog("movie scene " .. message:getIntegerParam())
    elseif message:is("Finished") or message:is("EndSkipMult") or message:is("Stopped") then
        DemoLog("movie " .. message:getPublisher())
        if storyMovie and message:is("EndSkipMult") then
            endStoryMovie(movie, "EndHistoryMode")
        end
    elseif message:is("back", "press") then
        if storyMovie then
            endStoryMovie(movie, "SkipHistoryButtonPress")
        else
            closeMovie(movie)
        end
    end
end
