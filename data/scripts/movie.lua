-- The movie screen's script: run by its layer file before the layer is made.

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
    elseif message:is("back", "press") then
        movie:AcceptMessage(Message("Stop"))
        movie:AcceptMessage(Message("ReleaseResource"))
        Screen:popLayer()
    end
end
