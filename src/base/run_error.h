#pragma once
// The one exception type by which every failure travels to the driver.

#include <stdexcept>
#include <string>
#include <utility>

namespace mervo {

// Error numbers of the failures the program can meet.
enum ErrorNumber : int {
  kIllegalCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// Location numbers the error trap reports; the driver says which is current.
enum ErrorLocationNumber : int {
  kLocationStart = 0,
  kLocationSetup = 222,
  kLocationScan = 333,
  kLocationOutput = 137,
};

// What is known of a failure beyond its number, for the plain words shown
// after the trap's message: the file or directory it met, the system's
// error code, and a sentence that only the thrower can put together
// ("setup.dat has 18 lines, it needs 19"). Every field may be empty.
struct FailureFacts {
  std::string path;
  int systemError = 0;
  std::string words;
};

// A failure: abandons what is under way. Only the driver catches it.
class RunError : public std::runtime_error {
 public:
  explicit RunError(int number, const std::string& detail = {})
      : std::runtime_error("error " + std::to_string(number) + (detail.empty() ? "" : ": " + detail)),
        number_(number) {}
  RunError(int number, const std::string& detail, FailureFacts facts) : RunError(number, detail) {
    facts_ = std::move(facts);
  }
  int number() const { return number_; }
  const FailureFacts& facts() const { return facts_; }

 private:
  int number_;
  FailureFacts facts_;
};

// The location number the error trap reports for a failure that happens now.
// The driver owns it; the card writer moves it on mid-card.
class ErrorLocation {
 public:
  int current() const { return value_; }
  void set(int value) { value_ = value; }

 private:
  int value_ = kLocationStart;
};

// Not a failure: the user pressed Ctrl+C, or a signal asked the program to
// end. The driver restores the terminal and exits with 128 + signal.
// `words`, when given, tell the SysOp what the signal left behind.
class ProgramInterrupted : public std::exception {
 public:
  explicit ProgramInterrupted(int signal, std::string words = {})
      : signal_(signal), words_(std::move(words)) {}
  int signal() const { return signal_; }
  const std::string& words() const { return words_; }
  const char* what() const noexcept override { return "interrupted"; }

 private:
  int signal_;
  std::string words_;
};

}  // namespace mervo
