// The whole list run, as the driver runs it for DO, on arbitrary setup.dat
// and users.tor bytes over an in-memory Tornado directory /bbs with its
// mervo/ subdirectory (and /plain, one without it). It ends either with all
// nine list files written or with a RunError of a known number at location
// 222, 333 or 137, which the error trap shows on the screen model; it never
// writes setup.dat or users.tor and leaves no output file open. stat.lst is
// always 15 numbers, the first the record count measured before the scan,
// also when users.tor grows or shrinks between its measuring and its
// reading (as when the BBS is online); a top-10 list is at most 10
// entries. A signal pending before the writing leaves every list file as
// it was.
//
// Input: options (bit 0: the disk fills after twice the next two bytes;
// bit 1: old list files are there; bit 2: a signal is pending; bits 3 and 4:
// how the user list is handed to its file; bit 5: users.tor changes to the
// length in the two bytes after the room), two bytes of room, two bytes of
// changed length, two bytes giving the length of setup.dat, setup.dat, and
// the rest is users.tor. users.tor is at most the input (or 64 KiB once
// changed), so the record count stays small.

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/run_error.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "lists/list_files.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"
#include "run/error_trap.h"
#include "run/list_run.h"
#include "testing/bbs_fixture.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "text/text_format.h"
#include "text/text_screen.h"
#include "userfile/user_file.h"

namespace {

using mervo::fuzz::check;

constexpr const char* kSetupPath = "/setup.dat";
constexpr const char* kUserFilePath = "/bbs/users.tor";

std::array<std::string, mervo::kListFileCount> bbsListFilePaths() {
  auto paths = mervo::listFilePaths();
  for (std::string& path : paths) path = "/bbs/" + path;
  return paths;
}

std::size_t lineCount(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++count;
  return count;
}

bool isNumberLine(const std::string& line) {
  const std::size_t start = !line.empty() && line[0] == '-' ? 1 : 0;
  return line.size() > start && line.find_first_not_of("0123456789", start) == std::string::npos;
}

void checkListFiles(mervo::MemoryFileSystem& fs) {
  const auto paths = bbsListFilePaths();
  for (const auto& path : paths) check(fs.exists(path), "a finished run wrote all nine list files");
  const std::string users = fs.contents(paths[0]);
  check(users.size() >= 2 && users.compare(users.size() - 2, 2, "\r\n") == 0, "users.lst ends with CR LF");
  const std::string stat = fs.contents(paths[1]);
  check(lineCount(stat) == 15 && stat.size() >= 2 && stat.compare(stat.size() - 2, 2, "\r\n") == 0,
        "stat.lst is 15 lines");
  for (std::size_t start = 0; start < stat.size();) {
    const std::size_t end = stat.find("\r\n", start);
    check(isNumberLine(stat.substr(start, end - start)), "stat.lst holds whole numbers");
    start = end + 2;
  }
  // A name may hold CR LF itself, so entries are bounded by size: a name of
  // at most 37 bytes and two numbers, each on its own line.
  constexpr std::size_t kLargestEntry = 37 + 2 + 2 * (20 + 2);
  for (std::size_t i = 2; i < paths.size(); ++i) {
    const std::string top = fs.contents(paths[i]);
    check(top.size() <= 10 * kLargestEntry && (top.empty() || top.compare(top.size() - 2, 2, "\r\n") == 0),
          "a top-10 list is at most 10 entries of whole lines");
  }
}

const std::set<int> kKnownErrors = {
    mervo::kIllegalCall,         mervo::kOverflow,         mervo::kOutOfMemory,
    mervo::kSubscriptOutOfRange, mervo::kOutOfStringSpace, mervo::kFileNotFound,
    mervo::kDeviceIoError,       mervo::kDiskFull,         mervo::kInputPastEnd,
    mervo::kBadFileName,         mervo::kTooManyFiles,     mervo::kPermissionDenied,
    mervo::kDiskNotReady,        mervo::kDiskMediaError,   mervo::kPathFileAccessError,
    mervo::kPathNotFound,
};

void checkFailure(int number, int location, bool diskFull) {
  check(kKnownErrors.count(number) == 1, "a failure has a known error number");
  check(location == mervo::kLocationSetup || location == mervo::kLocationScan ||
            location == mervo::kLocationOutput,
        "a failure is at location 222, 333 or 137");
  check(number != mervo::kDiskFull || diskFull, "a full disk only when the disk is full");
  check(number != mervo::kDiskFull || location != mervo::kLocationSetup,
        "nothing is written at location 222");
  mervo::TextScreen screen;
  mervo::showRunError(screen, number, location);
  mervo::fuzz::checkScreen(screen);
  check(!mervo::runErrorText(number, location).empty(), "the trap has a message");
}

// users.tor as the BBS changes it while the list run goes on: from its
// opening for the record reads on, it has other bytes.
class OnlineFileSystem : public mervo::MemoryFileSystem {
 public:
  void changeUserFile(std::string bytes) { changed_ = std::move(bytes); }

  std::unique_ptr<mervo::InputFile> openRead(const std::string& path) override {
    if (path == mervo::kUserFileName && changed_) addFile(path, *changed_);
    return MemoryFileSystem::openRead(path);
  }

 private:
  std::optional<std::string> changed_;
};

// The first `length` bytes of `bytes` repeated over and over.
std::string resized(const std::string& bytes, std::size_t length) {
  if (bytes.empty()) return std::string(length, '\0');
  std::string out;
  while (out.size() < length) out.append(bytes, 0, std::min(bytes.size(), length - out.size()));
  return out;
}

std::size_t flushThreshold(int choice) {
  constexpr std::array<std::size_t, 4> kThresholds = {0, 1, 1000, std::size_t{1} << 20};
  return kThresholds[static_cast<std::size_t>(choice)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mervo::fuzz::FuzzInput input(data, size);
  const std::uint8_t options = input.byte();
  const bool diskFull = (options & 1) != 0;
  const bool oldFiles = (options & 2) != 0;
  const bool signalPending = (options & 4) != 0;
  const bool userFileChanges = (options & 0x20) != 0;
  const std::uint64_t room = 2 * std::uint64_t{input.word()};
  const std::size_t changedLength = input.word();
  const std::string setup(input.take(input.word()));
  const std::string users(input.rest());
  const std::string changedUsers = userFileChanges ? resized(users, changedLength) : users;

  OnlineFileSystem fs;
  mervo::BbsFixture().startIn("/").setupBytes(setup).usersTor(users).buildInto(fs);
  // A second Tornado directory, one without its mervo/ subdirectory.
  fs.addFile("/plain/users.tor", users);
  const auto paths = bbsListFilePaths();
  if (oldFiles) {
    for (const auto& path : paths) fs.addFile(path, "old " + path + "\r\n");
  }
  mervo::FaultInjectingFileSystem faulty(fs);
  if (diskFull) faulty.diskFullAfter(room);
  if (userFileChanges) fs.changeUserFile(changedUsers);

  mervo::ErrorLocation location;
  std::optional<int> failure;
  bool interrupted = false;
  try {
    mervo::runListRun(
        faulty, location, [&] { return signalPending ? SIGTERM : 0; }, flushThreshold((options >> 3) & 3));
  } catch (const mervo::RunError& error) {
    failure = error.number();
  } catch (const mervo::ProgramInterrupted& signal) {
    check(signalPending && signal.signal() == SIGTERM, "only a pending signal interrupts");
    interrupted = true;
  }

  check(fs.openOutputs() == 0, "no output file left open");
  for (const char* path : {kUserFilePath, "/plain/users.tor"}) {
    check(fs.contents(path) == users || fs.contents(path) == changedUsers, "users.tor is only read");
  }
  check(fs.contents(kSetupPath) == setup, "setup.dat is only read");
  if (failure) {
    checkFailure(*failure, location.current(), diskFull);
  } else if (interrupted) {
    for (const auto& path : paths) {
      check(fs.exists(path) == oldFiles && (!oldFiles || fs.contents(path) == "old " + path + "\r\n"),
            "an interrupted run leaves the list files as they were");
    }
  } else {
    check(!signalPending, "a pending signal is seen before the writing");
    checkListFiles(fs);
    const std::string stat = fs.contents(bbsListFilePaths()[1]);
    check(stat.substr(0, stat.find("\r\n")) == mervo::numberText(mervo::recordCount(users.size())),
          "the record count is the one measured before the scan");
  }
  return 0;
}
