-- The frame a hobby developer would draw for one of our levels with LÖVE 11,
-- using our own pictures: the background (three 600 x 600 gradient draws and
-- 35 tiles of 120 x 120 over a grey clear), the translucent header band,
-- about 40 glyphs from our font sheet, 20 sprites and 6 stretched walls.
-- The loop draws, sleeps to the next 20 ms boundary and swaps, like the
-- game's own loop; scripts/perf measures it from outside.

local grad, tex, font, ball, mass, goal, corner, wall
local glyphs = {}
local text = {}

local function glyph(code)
  if not glyphs[code] then
    glyphs[code] = love.graphics.newQuad(32 * (code % 16), 32 * math.floor(code / 16), 32, 32, 512, 512)
  end
  return glyphs[code]
end

function love.load()
  grad = love.graphics.newImage("bg_grad.png")
  tex = love.graphics.newImage("bg_tex.png")
  font = love.graphics.newImage("font.png")
  ball = love.graphics.newImage("ball.png")
  mass = love.graphics.newImage("mass.png")
  goal = love.graphics.newImage("goal.png")
  corner = love.graphics.newImage("corner.png")
  wall = love.graphics.newImage("wall.png")
  -- Three lines of text, 40 glyphs, laid out 14 pixels apart.
  local lines = { { "01 Erster Zug", 310, 14 }, { "Bestzeit: 12.34", 300, 54 }, { "Zeit: 3.21", 20, 54 } }
  for _, l in ipairs(lines) do
    local s, x, y = l[1], l[2], l[3]
    for i = 1, #s do
      text[#text + 1] = { glyph(s:byte(i)), x + 14 * (i - 1), y }
    end
  end
  text[#text + 1] = { glyph(131), 760, 50 }
end

local function draw()
  love.graphics.setColor(80 / 255, 80 / 255, 64 / 255, 1)
  for _, x in ipairs({ -600, 0, 600 }) do love.graphics.draw(grad, x, 0) end
  love.graphics.setColor(64 / 255, 64 / 255, 64 / 255, 1)
  for r = 0, 4 do
    for c = 0, 6 do love.graphics.draw(tex, 120 * c, 120 * r) end
  end
  love.graphics.setColor(0, 0, 0, 0.2)
  love.graphics.rectangle("fill", 0, 0, 800, 80)
  -- Six walls: the 128 x 8 picture stretched and turned between corners.
  love.graphics.setColor(1, 1, 1, 1)
  local walls = { { 330, 330, 470, 330 }, { 470, 330, 400, 430 }, { 400, 430, 330, 330 },
                  { 60, 560, 400, 590 }, { 400, 590, 740, 560 }, { 740, 560, 60, 560 } }
  for _, w in ipairs(walls) do
    local dx, dy = w[3] - w[1], w[4] - w[2]
    love.graphics.draw(wall, w[1], w[2], math.atan2(dy, dx), math.sqrt(dx * dx + dy * dy) / 128, 1, 0, 4)
  end
  -- 20 sprites: six corners, ten masses, three goals and the ball.
  local corners = { { 330, 330 }, { 470, 330 }, { 400, 430 }, { 60, 560 }, { 400, 590 }, { 740, 560 } }
  for _, p in ipairs(corners) do love.graphics.draw(corner, p[1], p[2], 0, 1, 1, 4, 4) end
  for i = 0, 9 do
    if i % 2 == 0 then love.graphics.setColor(1, 0.25, 0.25, 1) else love.graphics.setColor(0.25, 0.5, 1, 1) end
    love.graphics.draw(mass, 120 + 60 * i, 200 + 40 * (i % 3), 0, 1, 1, 13, 13)
  end
  love.graphics.setColor(1, 1, 1, 1)
  for i = 0, 2 do love.graphics.draw(goal, 200 + 200 * i, 480, 0, 1, 1, 23, 23) end
  love.graphics.draw(ball, 120, 300, 0, 1, 1, 6, 6)
  love.graphics.setColor(192 / 255, 204 / 255, 1, 1)
  for _, g in ipairs(text) do love.graphics.draw(font, g[1], g[2], g[3]) end
end

function love.run()
  love.load()
  local period = 0.02
  local start = love.timer.getTime()
  local tick = 0
  return function()
    love.event.pump()
    for name, a in love.event.poll() do
      if name == "quit" then return a or 0 end
    end
    love.graphics.origin()
    love.graphics.clear(72 / 255, 72 / 255, 72 / 255)
    draw()
    -- Wait for the next 20 ms boundary counted from the start; a late frame
    -- does not make up the lost ticks.
    local now = love.timer.getTime()
    tick = math.max(tick + 1, math.floor((now - start) / period) + 1)
    local wake = start + tick * period
    if wake > now then love.timer.sleep(wake - now) end
    love.graphics.present()
  end
end
