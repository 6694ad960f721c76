#pragma once
// The file system as the program sees it: whole small files, large
// sequential reads, atomically replaced output files, the current
// directory, and a lock that keeps runs from overlapping. Every failure is
// a RunError with the program's error number; a signal that comes while a
// call waits ends it with ProgramInterrupted.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mervo {

// A file opened for reading, read front to back.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Fills up to `size` bytes; returns how many, 0 only at the end of the file.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // True when read may be called from another thread than the one that
  // makes the other calls of the file system, one call at a time.
  virtual bool readsFromAnyThread() const { return false; }
};

// A file being written. Bytes go to a temporary file beside the target,
// which readers go on seeing as it was until the new file is put in its
// place. The new file keeps the old file's permission bits. Destroying it
// before it is in place removes the temporary file and leaves the old file
// as it was. A file whose write or preparation failed stays failed: every
// later step throws the same error.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Goes straight to the file (no buffering here): callers hand over their
  // bytes in large pieces.
  virtual void write(std::string_view bytes) = 0;
  // True when write and flushContents may be called from another thread
  // than the one that makes the other calls, one call at a time: a file of
  // its own with no state shared with the rest of the file system, nor
  // with another such file.
  virtual bool writesFromAnyThread() const { return false; }
  // The part of prepare that is mostly a wait and touches nothing but the
  // file: its permission bits and the flush of its bytes to the disk. Its
  // failure is prepare's, and prepare does what is left. Done once; nothing
  // may be written after it.
  virtual void flushContents() {}
  // Does everything that can fail short of putting the file in place: the
  // permission bits, the flush to the disk, the close. Only the rename is
  // left. Done once; later calls do nothing, and nothing may be written
  // after it.
  virtual void prepare() = 0;
  // Prepares the file and puts it in place; the old file is gone.
  virtual void commit() = 0;

  // The steps of commitTogether; other code has no need of them.
  // Prepares the file and puts it in place, keeping the old file aside; on
  // failure the old file is in place as it was.
  virtual void putInPlace() = 0;
  // After putInPlace: the old file back in place, or no file where there
  // was none. A device written directly cannot take its bytes back.
  virtual void takeBack() noexcept = 0;
  // After putInPlace: the old file kept aside is let go.
  virtual void release() noexcept = 0;
  // After putInPlace: the directory whose entry the rename changed, and the
  // flush that makes that entry survive a crash. One flush covers every
  // rename in the directory, so a group flushes each directory once; a
  // file with nothing to flush names no directory.
  virtual std::string placedDirectory() const { return {}; }
  virtual void syncPlacement() noexcept {}
};

// Prepares every file of `files`, in order; the flushes of files that may
// be flushed from any thread go first, several at once. The first file's
// failure, in order, is thrown, as preparing them one by one would.
void prepareTogether(std::span<OutputFile* const> files);

// Commits `files` as one: prepares every file in order (a caller with many
// files prepares them together first), then puts them in place one by one;
// when one fails, those already in place are taken back, so every target
// holds its old content again, and the failure is thrown.
//
// Why a group needs more than nine renames: POSIX has no rename of several
// names at once, and the targets are fixed names (some of them symbolic
// links into other directories), so no directory swap can stand in for it.
// Preparing first moves every ordinary failure (a full disk, a quota, a
// flush that fails) before the first rename; what is left is a rename that
// fails after others succeeded (a read-only remount, a file made immutable,
// a network share that drops), and only a second name for each old file can
// undo those. That is putInPlace/takeBack/release here and the kept copy
// of the POSIX layer (a hard link, or a copy where the file system has no
// hard links, as the FAT disks a BBS shares with DOS). What no code can
// undo is a crash (SIGKILL, power) between two renames: then the kept
// copies stay behind under the temporary names, and the next run, holding
// the lock, removes them (removeLeftovers) before it writes a whole new set.
void commitTogether(std::span<OutputFile* const> files);
void commitTogether(const std::vector<std::unique_ptr<OutputFile>>& files);

// Settings files are read whole; none the program writes comes near this.
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t{64} * 1024;

// What tells one file from another, and one moment of a file from the next:
// any write changes its size or its change time, a rename over it the
// inode. Compared whole, it says "the same file, untouched".
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t changeSeconds = 0;
  std::int64_t changeNanoseconds = 0;
  // The user that owns it (its uid), 0 where the file system keeps none.
  std::uint32_t owner = 0;
  bool operator==(const FileIdentity&) const = default;
  // One file under two names (a hard link, a symbolic link, "..").
  bool sameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// Held while it exists: no other run holds the same directory.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opening for reading fails with 76 (missing directory), 75 or 70
  // (refused; 75 also for a FIFO, socket or device, refused before anything
  // waits on it), otherwise 53.
  virtual std::uint64_t fileLength(const std::string& path) = 0;
  // A file over kMaxWholeFileBytes fails with 14, without being read whole.
  virtual std::string readFile(const std::string& path) = 0;
  virtual std::unique_ptr<InputFile> openRead(const std::string& path) = 0;
  // Creating fails with 76 (missing directory), 75 or 70 (refused), 67 (no
  // room for an entry); writing short gives 61 (57 on a character device).
  virtual std::unique_ptr<OutputFile> create(const std::string& path) = 0;
  // Makes directory `path` unless there is one; fails as create does.
  virtual void makeDirectory(const std::string& path) = 0;
  // Throws what a save of `path` would meet for want of permission: the
  // file (when it is there) read-only for this run, or its directory not
  // writable, where the new file is made and renamed. An editor asks before
  // it opens, so that no edits are made that could never be saved. Writes
  // nothing; a fault of another kind still shows only at the save.
  virtual void checkReplaceable(const std::string& path) = 0;
  // The permission bits (07777) of the file `path`, a link followed; none
  // when it cannot be told. For words only: it never fails.
  virtual std::optional<std::uint32_t> permissionBits(const std::string& path) noexcept = 0;
  // Fails with 75 when refused, otherwise 76.
  virtual void changeDirectory(const std::string& path) = 0;
  // The names of the entries of directory `path` ("." for the current one),
  // without "." and "..", in no particular order. Fails as changeDirectory.
  virtual std::vector<std::string> listDirectory(const std::string& path) = 0;
  // Takes directory `path` for this run alone until the lock is destroyed.
  // While another run holds it, waits for the file system's lock wait,
  // then fails with 70. Leaves no file behind. Where the file system has no
  // locks at all, the run goes on unlocked.
  virtual std::unique_ptr<DirectoryLock> lockDirectory(const std::string& path) = 0;
  // Removes what a run that died left beside the output file `path` (its
  // final target where `path` is a symbolic link): hidden temporary files
  // and kept old copies, by the program's own naming only. Another run's
  // files look the same, so only under the lock of their directory. Never
  // fails: what cannot be removed is left for the next run.
  virtual void removeLeftovers(const std::string& path) noexcept = 0;
  // removeLeftovers for each of `paths`; where finding them lists a
  // directory, one listing serves every path in it.
  virtual void removeLeftoversOf(std::span<const std::string> paths) noexcept {
    for (const std::string& path : paths) removeLeftovers(path);
  }
  // The name under which `path` is opened, for words that name the file:
  // where names are found without regard to case, the spelling on the disk.
  // There, two spellings of one name fail (75) as opening it would.
  virtual std::string foundName(const std::string& path) { return path; }
  // The name under which `path` is created: where names are found without
  // regard to case, the spelling of the entry there is, or else the new
  // name in the case of its directory.
  virtual std::string newFileName(const std::string& path) { return path; }
  // The file `path` names, symbolic links followed; none when there is no
  // such file (or it cannot be looked at). Never fails.
  virtual std::optional<FileIdentity> fileIdentity(const std::string& path) = 0;
  // The whole path `path` stands for: symbolic links followed (a dangling
  // one to the file it would create), "." and ".." folded. Where nothing
  // exists any more, the rest is folded as written. Never fails.
  virtual std::string resolvedPath(const std::string& path) = 0;
  // Throws what create(path) would throw for the links on its way, before
  // anything is created: a symbolic link that neither the running user nor
  // root owns, or one that leads to no file (75). Creates nothing.
  virtual void checkOutputLinks(const std::string& path) = 0;
  // The same files, with every path used exactly as written: for the files
  // outside the BBS's tree (the web page), whose names are the SysOp's and
  // where case matters. Itself where no name is looked up.
  virtual FileSystem& pathsAsWritten() { return *this; }
};

// Writes `bytes` as the whole new content of `path`, atomically.
inline void replaceFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
  auto file = fs.create(path);
  file->write(bytes);
  file->commit();
}

// Writes `bytes` as the whole new content of `path` and prepares it, so
// that it can be committed together with others; until then the old file
// stays in place.
inline std::unique_ptr<OutputFile> prepareFile(FileSystem& fs, const std::string& path,
                                               std::string_view bytes) {
  auto file = fs.create(path);
  file->write(bytes);
  file->prepare();
  return file;
}

// Writes `bytes` as the whole new content of `path`, to be prepared and
// committed together with others (prepareTogether flushes a group's files
// at once); until then the old file stays in place.
inline std::unique_ptr<OutputFile> writtenFile(FileSystem& fs, const std::string& path,
                                               std::string_view bytes) {
  auto file = fs.create(path);
  file->write(bytes);
  return file;
}

}  // namespace mervo
