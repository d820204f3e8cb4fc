-- The demo cartoon's script: the moon climbs over the hill and sets again, the hills sway, the sign
-- turns by itself, a box spins and fades, and the caption changes scene every four seconds.
local time = 0

function AnimationReset()
    time = 0
    local front = cartoon.front
    front.sign.x, front.sign.y, front.sign.scale = 420, 250, 1.5
    front.spinner.x, front.spinner.y = 60, 60
    front.box.x, front.box.y = 440, 70
    front.box.color = Color(250, 220, 60, 255)
    cartoon.hills.fire.x, cartoon.hills.fire.y = 120, 70
    SetIdTextScene(1, 400, 150)
    SetAlpha(0)
end

function AnimationInit()
    cartoon.hills.fire:Do("Reset")
    cartoon.front.box:Do("Additive")
end

function AnimationDo(dt)
    time = time + dt
    local phase = (time % 8) / 8
    local moon = cartoon.sky.moon
    moon.x = 40 + 420 * phase
    moon.y = 120 + 180 * math.sin(math.pi * phase)
    cartoon.hills.layer.x = 8 * math.sin(time * 1.5)
    local box = cartoon.front.box
    box.angle = (time * 120) % 360
    box.color = Color(250, 220, 60, 128 + math.floor(127 * math.abs(math.sin(time))))
    SetAlpha(math.min(255, math.floor(time * 200)))
    SetIdTextScene(math.floor(time / 4) % 2 + 1, 400, 150)
end
