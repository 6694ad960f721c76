#pragma once
// A FileSystem held in memory, for tests: files by path, a set of
// directories and a current directory; failures come from a
// FaultInjectingFileSystem over it. Output files live as the real ones do:
// a hidden temporary file beside the target until they are put in place,
// and in a group commit a hidden second name for the old file until the
// group is done. The contract test holds it to the real file system.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "files/file_system.h"

namespace mervo {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  // Set-up and inspection. Paths are relative to the current directory
  // unless they start with '/'.
  void addDirectory(const std::string& path);
  void addFile(const std::string& path, std::string bytes);
  bool exists(const std::string& path) const;
  std::string contents(const std::string& path) const;  // "" when missing
  std::string currentDirectory() const { return cwd_; }
  // Every file by absolute path, hidden temporary and kept files included.
  const std::map<std::string, std::string>& files() const { return files_; }
  // Number of output files not yet in place (their temporary files exist).
  int openOutputs() const { return openOutputs_; }

  std::uint64_t fileLength(const std::string& path) override;
  std::string readFile(const std::string& path) override;
  std::unique_ptr<InputFile> openRead(const std::string& path) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  // Refuses nothing: a refusal comes from a FaultInjectingFileSystem.
  void checkReplaceable(const std::string&) override {}
  // 0644 for every file unless set; a replaced file keeps its bits, as a
  // real one does.
  std::optional<std::uint32_t> permissionBits(const std::string& path) noexcept override;
  void setPermissionBits(const std::string& path, std::uint32_t bits) { permissions_[resolve(path)] = bits; }
  void changeDirectory(const std::string& path) override;
  void makeDirectory(const std::string& path) override;
  std::vector<std::string> listDirectory(const std::string& path) override;
  // A directory locked twice fails at once, as if the wait had run out.
  std::unique_ptr<DirectoryLock> lockDirectory(const std::string& path) override;
  void removeLeftovers(const std::string& path) noexcept override;
  // Each file put in place (added, or an output committed) is a new file:
  // a fresh inode and change time from one counter.
  std::optional<FileIdentity> fileIdentity(const std::string& path) override;
  std::string resolvedPath(const std::string& path) override { return resolve(path); }
  // Memory has no links.
  void checkOutputLinks(const std::string&) override {}
  bool locked(const std::string& path) const { return lockedDirectories_.count(resolve(path)) > 0; }

 private:
  friend class MemoryOutputFile;
  friend class MemoryDirectoryLock;
  std::string resolve(const std::string& path) const;
  // A fresh hidden name beside `absolute`, such as "/bbs/.users.lst.tmp003".
  std::string hiddenName(const std::string& absolute, const char* kind);
  const std::string& openForReading(const std::string& path);
  void placed(const std::string& absolute) { placements_[absolute] = ++placementCount_; }

  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
  std::set<std::string> lockedDirectories_;
  std::map<std::string, std::uint32_t> permissions_;
  std::string cwd_ = "/";
  int openOutputs_ = 0;
  int hiddenNames_ = 0;
  std::map<std::string, std::uint64_t> placements_;
  std::uint64_t placementCount_ = 0;
};

}  // namespace mervo
