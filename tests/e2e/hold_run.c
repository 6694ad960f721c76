// Preloaded into a run by the end-to-end tests (lib.sh's e2e_hold_library):
// holds the run in its own process once it has made its first temporary
// file, while the hold is armed. A list run has only a tenth of a second of
// writing left once it is seen writing from outside, less than a busy
// machine may take to look, and a run stopped with SIGSTOP on a terminal
// hands the terminal back to its shell; held here, it is neither.
//
// E2E_HOLD_DIR names the hold's directory: the first run to make a
// temporary file while "arm" is there takes the hold by renaming it to
// "held" (so only one run is ever held), and sleeps until "go" appears.
// Signals still reach the run's handlers while it sleeps.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void hold(void) {
  static int looked;
  const char* dir = getenv("E2E_HOLD_DIR");
  if (looked || dir == NULL) return;
  looked = 1;
  char arm[4096], held[4096], go[4096];
  snprintf(arm, sizeof arm, "%s/arm", dir);
  snprintf(held, sizeof held, "%s/held", dir);
  snprintf(go, sizeof go, "%s/go", dir);
  if (rename(arm, held) != 0) return;
  const struct timespec pause = {0, 10 * 1000 * 1000};
  while (access(go, F_OK) != 0) nanosleep(&pause, NULL);
}

typedef int (*OpenFunction)(const char*, int, ...);

// An unnamed temporary file (O_TMPFILE), once it is open.
static int opened(const char* real_name, const char* path, int flags, mode_t mode) {
  OpenFunction real = (OpenFunction)dlsym(RTLD_NEXT, real_name);
  int fd = real(path, flags, mode);
  if (fd >= 0 && (flags & O_TMPFILE) == O_TMPFILE) hold();
  return fd;
}

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  return opened("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  return opened("open64", path, flags, mode);
}

// A named temporary file, where the file system has no unnamed ones.
int mkostemp(char* name, int flags) {
  int (*real)(char*, int) = (int (*)(char*, int))dlsym(RTLD_NEXT, "mkostemp");
  int fd = real(name, flags);
  if (fd >= 0) hold();
  return fd;
}
