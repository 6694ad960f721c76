// The floor of a list run, for the benchmark: the least that any program
// doing mervo's job must do. It reads users.tor once and puts nine files
// in place, each written as mervo writes its lists (a temporary beside the
// target, in 1 MiB writes, synced, renamed over the target, the directory
// synced once they are all in place), with the bytes of the nine lists of
// an earlier mervo run. Those bytes are loaded before the clock starts:
// the floor makes no lists, it only moves their bytes.
//
//   list_floor LISTS_DIR USERS_TOR TARGET_DIR
//     prints "wall=SECONDS bytes=BYTES"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "lists/list_files.h"

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;

bool fail(const std::string& what) {
  std::perror(what.c_str());
  return false;
}

bool load(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return fail(path);
  char piece[1 << 16];
  std::size_t got;
  while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) bytes.append(piece, got);
  std::fclose(file);
  return true;
}

// Reads the whole file as mervo's scan does, in blocks of whole records.
bool readThrough(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(path);
  std::vector<char> block(420 * 624);
  ssize_t got;
  while ((got = ::read(fd, block.data(), block.size())) > 0) {
  }
  ::close(fd);
  return got == 0 || fail(path);
}

bool writeSynced(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(path);
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + at, std::min(kPiece, bytes.size() - at));
    if (written <= 0) return fail(path);
    at += static_cast<std::size_t>(written);
  }
  const bool synced = ::fsync(fd) == 0;
  return (::close(fd) == 0 && synced) || fail(path);
}

std::string baseName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: list_floor LISTS_DIR USERS_TOR TARGET_DIR\n");
    return 2;
  }
  const std::string lists = argv[1];
  const std::string users = argv[2];
  const std::string target = argv[3];
  std::vector<std::string> names;
  std::vector<std::string> contents;
  std::size_t total = 0;
  for (const std::string& path : mervo::listFilePaths()) {
    names.push_back(baseName(path));
    contents.emplace_back();
    if (!load(lists + "/" + names.back(), contents.back())) return 1;
    total += contents.back().size();
  }

  const auto start = std::chrono::steady_clock::now();
  if (!readThrough(users)) return 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = target + "/" + names[i];
    const std::string temporary = target + "/." + names[i] + ".floor";
    if (!writeSynced(temporary, contents[i])) return 1;
    if (::rename(temporary.c_str(), path.c_str()) != 0 && !fail(path)) return 1;
  }
  const int directory = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if ((directory < 0 || ::fsync(directory) != 0) && !fail(target)) return 1;
  ::close(directory);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("wall=%.3f bytes=%zu\n", wall.count(), total);
  return 0;
}
