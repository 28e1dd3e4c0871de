-- The peer scene for scripts/perf: LÖVE 11 with its default modules, one
-- 800 x 600 window, no vertical sync (the scene keeps its own 50 Hz).
function love.conf(t)
  t.identity = "zugkraft-peer"
  t.version = "11.0"
  t.window.title = "Zugkraft peer"
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.window.resizable = false
end
