#include "testing/sync_calls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>

// The definitions below stand in front of the C library's: the program that
// links them finds them first, and each hands the call on to the next
// definition of its name (the C library's).

namespace mervo {
namespace {

std::mutex& logLock() {
  static std::mutex lock;
  return lock;
}
bool recording = false;
std::vector<SyncCall>& log() {
  static std::vector<SyncCall> calls;
  return calls;
}

template <typename Function>
Function next(const char* name) {
  void* found = ::dlsym(RTLD_NEXT, name);
  if (found == nullptr) ::abort();
  return reinterpret_cast<Function>(found);
}

void record(SyncCall call) {
  std::lock_guard<std::mutex> hold(logLock());
  if (recording) log().push_back(std::move(call));
}

ino_t inodeOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
}

ino_t inodeAt(int directory, const char* name) {
  struct stat info {};
  return ::fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) == 0 ? info.st_ino : 0;
}

int recordSync(int fd, int result) {
  if (result == 0) record({.kind = SyncCall::Kind::sync, .inode = inodeOf(fd), .from = {}, .to = {}});
  return result;
}

int recordRename(ino_t inode, const char* from, const char* to, int result) {
  if (result == 0) record({.kind = SyncCall::Kind::rename, .inode = inode, .from = from, .to = to});
  return result;
}

}  // namespace

SyncCallLog::SyncCallLog() {
  std::lock_guard<std::mutex> hold(logLock());
  if (recording) throw std::logic_error("one SyncCallLog at a time");
  log().clear();
  recording = true;
}

SyncCallLog::~SyncCallLog() {
  std::lock_guard<std::mutex> hold(logLock());
  recording = false;
  log().clear();
}

std::vector<SyncCall> SyncCallLog::calls() const {
  std::lock_guard<std::mutex> hold(logLock());
  return log();
}

}  // namespace mervo

extern "C" {

int fsync(int fd) {
  static const auto real = mervo::next<int (*)(int)>("fsync");
  return mervo::recordSync(fd, real(fd));
}

int fdatasync(int fd) {
  static const auto real = mervo::next<int (*)(int)>("fdatasync");
  return mervo::recordSync(fd, real(fd));
}

int rename(const char* from, const char* to) noexcept {
  static const auto real = mervo::next<int (*)(const char*, const char*)>("rename");
  const ino_t inode = mervo::inodeAt(AT_FDCWD, from);
  return mervo::recordRename(inode, from, to, real(from, to));
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) noexcept {
  static const auto real = mervo::next<int (*)(int, const char*, int, const char*)>("renameat");
  const ino_t inode = mervo::inodeAt(fromDirectory, from);
  return mervo::recordRename(inode, from, to, real(fromDirectory, from, toDirectory, to));
}

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags) noexcept {
  static const auto real = mervo::next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  const ino_t inode = mervo::inodeAt(fromDirectory, from);
  return mervo::recordRename(inode, from, to, real(fromDirectory, from, toDirectory, to, flags));
}

}  // extern "C"
