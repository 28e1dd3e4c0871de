/* Measures how long a program takes to show its first frames: preloaded with
 * LD_PRELOAD, it wraps SDL_GL_SwapWindow and prints on standard error the
 * milliseconds from process start to the first swaps.
 *
 *   cc -shared -fPIC -O2 -o /tmp/first-frame-shim.so scripts/first-frame-shim.c -ldl
 *   ZK_SHIM_T0=$(date +%s%N) LD_PRELOAD=/tmp/first-frame-shim.so build/bin/zugkraft
 *
 * "Process start" is ZK_SHIM_T0 (CLOCK_REALTIME nanoseconds, set by the
 * caller just before starting the program) when given, else the moment the
 * shim was loaded. ZK_SHIM_SWAPS (default 2) is how many swaps are reported;
 * with ZK_SHIM_EXIT=1 the process ends right after the last reported swap,
 * so the measurement can be repeated without closing the window by hand.
 * Zugkraft's first swap shows its first drawn frame. scripts/perf uses the
 * fuller scripts/swap-log-shim.c, which logs every swap. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long g_t0;
static int g_swaps;

static long long NowNs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

__attribute__((constructor)) static void ShimStart(void) {
  const char* t0 = getenv("ZK_SHIM_T0");
  g_t0 = t0 ? atoll(t0) : NowNs();
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*) = 0;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  const char* n = getenv("ZK_SHIM_SWAPS");
  const int report = n ? atoi(n) : 2;
  if (++g_swaps <= report) {
    fprintf(stderr, "first-frame-shim: swap %d at %.1f ms\n", g_swaps, (NowNs() - g_t0) / 1e6);
    const char* quit = getenv("ZK_SHIM_EXIT");
    if (g_swaps == report && quit && quit[0] == '1') _exit(0);
  }
}
