// The floor that scripts/perf measures the game against: an SDL2 window of
// 800 x 600 with an OpenGL 3.3 core context, asked for exactly as the game's
// backend asks for it (same attributes, window flags and swap interval),
// that clears and swaps at 50 Hz on a timer that waits as the game's does.
// Nothing else: no pictures, no sound, no text, no game pads.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

std::int64_t NowNs(std::uint64_t start, std::uint64_t hz) {
  const std::uint64_t ticks = SDL_GetPerformanceCounter() - start;
  return static_cast<std::int64_t>(ticks / hz * 1000000000ull + ticks % hz * 1000000000ull / hz);
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const std::uint64_t start = SDL_GetPerformanceCounter();
  const std::uint64_t hz = SDL_GetPerformanceFrequency();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // "Zugkraft" at the start, as scripts/perf finds the windows it measures.
  SDL_Window* window = SDL_CreateWindow("Zugkraft bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800,
                                        600, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  // Ticks of 20 ms counted from here; each frame waits for the next one,
  // in whole milliseconds on window events and the rest in a sleep.
  constexpr std::int64_t kPeriodNs = 20000000;
  const std::int64_t t0 = NowNs(start, hz);
  std::int64_t tick = 0;
  for (bool open = true; open;) {
    glClearColor(72 / 255.0f, 72 / 255.0f, 72 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    const std::int64_t deadline = t0 + (++tick) * kPeriodNs;
    SDL_Event event;
    for (std::int64_t left = deadline - NowNs(start, hz); left > 0; left = deadline - NowNs(start, hz)) {
      if (left >= 1000000) {
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left / 1000000)) && event.type == SDL_QUIT) open = false;
      } else {
        std::this_thread::sleep_for(std::chrono::nanoseconds(left));
      }
    }
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) open = false;
    }
    // A frame that came late skips the ticks it missed, as the game does.
    tick = (NowNs(start, hz) - t0) / kPeriodNs;
    SDL_GL_SwapWindow(window);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
