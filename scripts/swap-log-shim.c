/* Logs every buffer swap of a program from outside it: preloaded with
 * LD_PRELOAD, it wraps SDL_GL_SwapWindow and, after each real swap, appends
 * one line to the file named by ZK_SWAP_LOG:
 *
 *   N MONO_NS CPU_NS START_MS
 *
 * N counts the swaps from 1, MONO_NS is CLOCK_MONOTONIC and CPU_NS the
 * process's CPU time (user + system of all its threads) at the end of the
 * swap; START_MS is the time since ZK_SHIM_T0 (CLOCK_REALTIME nanoseconds,
 * taken by the caller just before exec; else the moment the shim was loaded)
 * in milliseconds. scripts/perf builds and uses it for the game and the LÖVE
 * scene alike, so neither program carries any measuring code.
 *
 *   cc -shared -fPIC -O2 -o /tmp/swap-log-shim.so scripts/swap-log-shim.c -ldl
 *   ZK_SWAP_LOG=/tmp/swaps.txt ZK_SHIM_T0=$(date +%s%N) LD_PRELOAD=/tmp/swap-log-shim.so build/bin/zugkraft
 *
 * One short write per swap (about 40 bytes, 50 times a second) is all it
 * adds to the measured process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int g_fd = -1;
static long long g_t0_real;
static long long g_swaps;

static long long Ns(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

__attribute__((constructor)) static void ShimStart(void) {
  const char* t0 = getenv("ZK_SHIM_T0");
  g_t0_real = t0 ? atoll(t0) : Ns(CLOCK_REALTIME);
  const char* path = getenv("ZK_SWAP_LOG");
  if (path && path[0]) g_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*) = 0;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  if (g_fd < 0) return;
  char line[96];
  const long long mono = Ns(CLOCK_MONOTONIC), cpu = Ns(CLOCK_PROCESS_CPUTIME_ID);
  const long long real_ns = Ns(CLOCK_REALTIME);
  const int n = snprintf(line, sizeof line, "%lld %lld %lld %.2f\n", ++g_swaps, mono, cpu,
                         (real_ns - g_t0_real) / 1e6);
  if (write(g_fd, line, (size_t)n) < 0) {
    close(g_fd);
    g_fd = -1;
  }
}
