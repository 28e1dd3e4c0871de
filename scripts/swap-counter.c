/* Counts the buffer swaps of a program so that a script outside it can tell
 * whether it still draws frames: preloaded with LD_PRELOAD, it wraps
 * SDL_GL_SwapWindow and after each real swap writes the number of swaps so
 * far, as one decimal line, over the start of the file named by
 * ZK_SWAP_COUNT (created when missing). A reader that sees the same number
 * for a while knows that no frame was finished in that time.
 *
 *   cc -shared -fPIC -O2 -o /tmp/swap-counter.so scripts/swap-counter.c -ldl
 *   ZK_SWAP_COUNT=/tmp/swaps LD_PRELOAD=/tmp/swap-counter.so build/bin/zugkraft
 *
 * With an AddressSanitizer build of the game add verify_asan_link_order=0 to
 * ASAN_OPTIONS: the sanitizer runtime then accepts a library loaded before it.
 * The number is padded to a fixed width, so a reader never sees the tail of a
 * longer earlier number; one pwrite per frame is all the shim adds. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int g_fd = -2; /* -2: not opened yet, -1: no file */
static long long g_swaps;

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*) = 0;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (real) real(window);
  if (g_fd == -2) {
    const char* path = getenv("ZK_SWAP_COUNT");
    g_fd = path ? open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
  }
  ++g_swaps;
  if (g_fd >= 0) {
    char line[32];
    const int n = snprintf(line, sizeof line, "%20lld\n", g_swaps);
    if (pwrite(g_fd, line, (size_t)n, 0) != n) {
      /* Nothing to do: the reader then sees no progress and says so. */
    }
  }
}
