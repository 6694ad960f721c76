// Reads list files over and over, as fast as it can, the way a BBS display
// script reads them while `mervo DO` replaces them, and counts every read
// that is not one of their complete versions.
//
//   list_reader STOP READY VERSIONS LIVE NAME...
//
// VERSIONS holds one directory per complete version of the files, each with
// every NAME; LIVE is where DO writes them. After its first round over the
// NAMEs the reader creates READY; it goes on until STOP exists, reads one
// more round and prints, per NAME and in all, "N reads, M partial" and how
// many of the versions it saw. Exit status 1 when a read was partial or a
// file missing.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct Watched {
  std::string name;
  std::string live;
  std::vector<std::string> versions;
  long reads = 0;
  long partial = 0;
  long missing = 0;
  std::set<std::size_t> seen;
};

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "list_reader: cannot read " << path << "\n";
    std::exit(2);
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole file as one open, reads to its end, and close; false when it
// is not there.
bool readWhole(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

void readOnce(Watched& file, std::string& bytes) {
  ++file.reads;
  if (!readWhole(file.live, bytes)) {
    ++file.missing;
    return;
  }
  for (std::size_t i = 0; i < file.versions.size(); ++i) {
    if (bytes == file.versions[i]) {
      file.seen.insert(i);
      return;
    }
  }
  ++file.partial;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: list_reader STOP READY VERSIONS LIVE NAME...\n";
    return 2;
  }
  const std::filesystem::path stop = argv[1], ready = argv[2], versions = argv[3], live = argv[4];
  std::vector<std::filesystem::path> versionDirs;
  for (const auto& entry : std::filesystem::directory_iterator(versions)) versionDirs.push_back(entry.path());
  std::vector<Watched> files;
  for (int i = 5; i < argc; ++i) {
    Watched file;
    file.name = argv[i];
    file.live = (live / argv[i]).string();
    for (const auto& dir : versionDirs) file.versions.push_back(slurp(dir / argv[i]));
    files.push_back(std::move(file));
  }

  std::string bytes;
  bool stopping = false;
  for (long round = 0;; ++round) {
    for (Watched& file : files) readOnce(file, bytes);
    if (round == 0) std::ofstream(ready).put('\n');
    if (stopping) break;
    stopping = std::filesystem::exists(stop);
  }

  long reads = 0, partial = 0, missing = 0;
  for (const Watched& file : files) {
    std::cout << file.name << ": " << file.reads << " reads, " << file.partial << " partial, " << file.missing
              << " missing, " << file.seen.size() << " of " << file.versions.size() << " versions seen\n";
    reads += file.reads;
    partial += file.partial;
    missing += file.missing;
  }
  std::cout << "in all: " << reads << " reads, " << partial << " partial, " << missing << " missing\n";
  return partial == 0 && missing == 0 ? 0 : 1;
}
