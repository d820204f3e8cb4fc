-- frame_bench's sprite scene drawn by LÖVE, for a side-by-side figure: 5,000 sprites from one
-- 1024 × 1024 atlas of 64 × 64 cells (the same colours and borders), at the same random places (the
-- same generator and seed), each one pixel further right every frame, bilinear, 1024 × 768.
-- Arguments: the drawn side of a sprite (64 or 16; default 64), the frames timed after warm-up
-- (default 300), and "readback" to draw into a canvas and end each frame with a one-pixel read-back
-- as frame_bench does. By default the frames go to the window and end with the buffer swap alone
-- (LÖVE 11 reads the window back only as a whole screenshot): on llvmpipe the next frame's buffer
-- writes wait for the rasteriser, so the median frame is the steady-state frame, with LÖVE's
-- drawing and the rasteriser's work of the frame before overlapping. Prints one line:
--   love size=<side> frames=<n> frame_ms=<median> fps=<1000 / median>
local SCREEN_W, SCREEN_H = 1024, 768
local ATLAS, CELL, SPRITES = 1024, 64, 5000
local WARM_UP = 30

-- frame_bench's generator: state * 214013 + 2531011 mod 2^32, draws of bits 16..30.
local state = 0
local function srand(seed) state = seed end
local function rand()
    state = (state * 214013 + 2531011) % 4294967296
    return math.floor(state / 65536) % 32768
end
local function randomFloat(max) return rand() / 32768 * max end
local function randomInt(n) return math.floor(rand() / 32768 * n) end

local function makeAtlas()
    local data = love.image.newImageData(ATLAS, ATLAS)
    data:mapPixel(function(x, y)
        if x % CELL == 0 or y % CELL == 0 then return 0, 0, 0, 1 end
        return math.floor(x / CELL) * 16 / 255, math.floor(y / CELL) * 16 / 255, 200 / 255, 1
    end)
    local image = love.graphics.newImage(data)
    image:setFilter("linear", "linear")
    return image
end

local function makeSprites(atlas)
    local cells = {}
    local perRow = ATLAS / CELL
    for cy = 0, perRow - 1 do
        for cx = 0, perRow - 1 do
            cells[#cells + 1] = love.graphics.newQuad(cx * CELL, cy * CELL, CELL, CELL, ATLAS, ATLAS)
        end
    end
    srand(20240601)
    local sprites = {}
    for i = 1, SPRITES do
        local cell = randomInt(#cells)
        local x = randomFloat(SCREEN_W)
        local y = randomFloat(SCREEN_H)
        sprites[i] = {quad = cells[cell + 1], x = x, y = y}
    end
    return sprites
end

local function median(values)
    table.sort(values)
    return values[math.floor(#values / 2) + 1]
end

function love.run()
    local side = tonumber(arg[2]) or 64
    local frames = tonumber(arg[3]) or 300
    local atlas = makeAtlas()
    local sprites = makeSprites(atlas)
    local readBack = arg[4] == "readback"
    local canvas = readBack and love.graphics.newCanvas(SCREEN_W, SCREEN_H) or nil
    local scale = side / CELL
    local times = {}
    return function()
        for frame = 0, WARM_UP + frames - 1 do
            love.event.pump()
            local start = love.timer.getTime()
            local shift = frame % SCREEN_W
            if canvas then love.graphics.setCanvas(canvas) end
            love.graphics.clear(0, 0, 0, 1)
            for i = 1, SPRITES do
                local s = sprites[i]
                local x = s.x + shift
                if x >= SCREEN_W then x = x - SCREEN_W end
                -- frame_bench's y grows upwards from the bottom edge.
                love.graphics.draw(atlas, s.quad, x, SCREEN_H - s.y - side, 0, scale, scale)
            end
            if canvas then
                love.graphics.setCanvas()
                canvas:newImageData(1, 1, 0, 0, 1, 1)
            end
            love.graphics.present()
            if frame >= WARM_UP then times[#times + 1] = love.timer.getTime() - start end
        end
        local ms = median(times) * 1000
        print(string.format("love size=%d frames=%d frame_ms=%.3f fps=%.2f", side, frames, ms, 1000 / ms))
        return 0
    end
end
