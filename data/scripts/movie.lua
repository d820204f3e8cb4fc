-- The movie screen's script: run by its layer file before the layer is made.

-- The story movie the shop is showing, while the screen plays one for it (nil otherwise): its end
-- ends the shop's story; the shop's skip-history panel skips it.
local storyMovie = nil

-- The shop's story movie: the movie screen goes under the shop, whose skip-history panel (drawn
-- over the movie) and its button (whose clicks reach the top layer's handler) skip the story.
function PlayStoryMovie(name)
    storyMovie = name
    DemoLog("story movie " .. name)
    Screen:RemoveLayer("Shop")
    Screen:pushLayer("MovieScreen")
    Screen:pushLayer("Shop")
end

local function movieWidget()
    return GUI:getLayer("MovieScreen"):getWidget("movie")
end

local function closeMovie(movie)
    movie:AcceptMessage(Message("Stop"))
    movie:AcceptMessage(Message("ReleaseResource"))
    Screen:RemoveLayer("MovieScreen")
end

-- A story movie hands its end to the shop when it has played to its end.
local function endStoryMovie(movie, shopMessage)
    DemoLog("story movie " .. storyMovie .. " ends: " .. shopMessage)
    storyMovie = nil
    closeMovie(movie)
    ShopSend(shopMessage)
end

-- The shop ended a story (read or skipped): a story movie of that name still playing closes.
function CloseStoryMovie(story)
    if storyMovie and storyMovie == story then
        DemoLog("story movie " .. story .. " closed by the shop")
        storyMovie = nil
        closeMovie(movieWidget())
    end
end

-- The movie player reports to the top layer's handler: while a story movie plays under the shop,
-- the shop's handler hands those reports on here. True when the message was one of them.
local movieReports = {NextScene = true, Finished = true, EndSkipMult = true, Stopped = true}

function HandOnStoryMovieReport(message)
    if not (storyMovie and movieReports[message:getPublisher()] and Screen:isLayerOnScreen("MovieScreen")) then
        return false
    end
    MovieScreenHandler(message)
    return true
end

-- The handler of the layer "MovieScreen": the movie starts when the screen opens; what the player
-- reports (scene changes, the end, the end of the closing photo) goes to the log. Its own "Back"
-- is hidden under a story movie: the shop lies over the screen and takes the clicks.
function MovieScreenHandler(message)
    local movie = movieWidget()
    if message:is("Layer", "Init") then
        GUI:getLayer("MovieScreen"):getWidget("back"):setVisible(storyMovie == nil)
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
        closeMovie(movie)
    end
end
