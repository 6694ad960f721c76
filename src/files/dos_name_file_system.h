#pragma once
// The names of the BBS's directory found as DOS finds them, over any other
// FileSystem. A relative path is made of the program's own names (setup.dat,
// users.tor, mervo/, the list and settings files): each part is the entry
// that matches it without regard to case, under that entry's spelling, and
// two such entries are a failure (75) rather than a guess. An absolute path,
// and the directory the list run changes to, come from the SysOp: used as
// written, and only a part that is missing as written is looked up in the
// same way. A new file is named in the case of its directory, so that one
// name never gets a second spelling.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace mervo {

class DosNameFileSystem : public FileSystem {
 public:
  // `startDirectory`, when known, only makes the paths in failure words whole.
  explicit DosNameFileSystem(FileSystem& inner, std::string startDirectory = {});

  std::uint64_t fileLength(const std::string& path) override;
  std::string readFile(const std::string& path) override;
  std::unique_ptr<InputFile> openRead(const std::string& path) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  void checkReplaceable(const std::string& path) override;
  std::optional<std::uint32_t> permissionBits(const std::string& path) noexcept override;
  void changeDirectory(const std::string& path) override;
  // The new folder is named in the case of its directory.
  void makeDirectory(const std::string& path) override;
  std::string newFileName(const std::string& path) override;
  std::vector<std::string> listDirectory(const std::string& path) override;
  std::string foundName(const std::string& path) override;
  std::unique_ptr<DirectoryLock> lockDirectory(const std::string& path) override;
  // Beside the file as it is (or would be) spelled on the disk: its hidden
  // names are made from that spelling.
  void removeLeftovers(const std::string& path) noexcept override;
  void removeLeftoversOf(std::span<const std::string> paths) noexcept override;
  std::optional<FileIdentity> fileIdentity(const std::string& path) override;
  std::string resolvedPath(const std::string& path) override;
  // As create finds the name.
  void checkOutputLinks(const std::string& path) override;
  // The file system underneath, in the same current directory.
  FileSystem& pathsAsWritten() override { return inner_.pathsAsWritten(); }

 private:
  enum class Purpose { reading, creating };

  std::string find(const std::string& path, Purpose purpose, bool asWrittenFirst);
  std::string findName(const std::string& path, Purpose purpose);
  // The entries of `directory` as the inner file system names it, listed
  // once per current directory; nothing when it cannot be listed, and then
  // the name is used as given and the inner file system tells what is wrong.
  std::vector<std::string>* entriesOf(const std::string& directory);
  // A name made in a directory that may not be listed could be a second
  // spelling of one already there: RunError 75 naming `name` in it.
  void refuseUnlisted(const std::string& directory, const std::string& name) const;
  std::string shown(const std::string& directory) const;

  FileSystem& inner_;
  std::string currentShown_;
  std::map<std::string, std::optional<std::vector<std::string>>> listings_;
  // The directories whose listing was refused (EACCES), by the same key.
  std::set<std::string> unlisted_;
};

}  // namespace mervo
