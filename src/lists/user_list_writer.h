#pragma once
// mervo/users.lst: one card per user record, then the statistics section.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/background_task.h"
#include "files/file_system.h"
#include "text/text_format.h"
#include "userfile/user_record.h"

namespace mervo {

class UserListWriter {
 public:
  // Lines are built in memory and handed to `file` once at least
  // `flushThreshold` bytes are waiting (0: after every line). A file that
  // can be written from another thread is written there, while the next
  // lines are made; a failed write still reports the location of the line
  // that handed it over.
  UserListWriter(std::unique_ptr<OutputFile> file, ErrorLocation& location,
                 std::size_t flushThreshold = std::size_t{1} << 20);

  // Appends the 22-line card of one record. Moves `location` to 137 just
  // before the Address3 line; the caller sets 333 before each record.
  void writeCard(std::int64_t recordNumber, const UserRecord& record);

  // Where other sections build their lines; call endOfLine() after each,
  // so that they stay in order with the cards.
  ZonedWriter& text() { return text_; }
  // Takes the line just built and hands the waiting bytes to the file when
  // they reach the threshold, so that a failing write carries the
  // location of that line.
  void endOfLine();
  // Writes what is waiting, then prepares the file (flushed and closed).
  // It takes its place when the run commits its files together. Throws on
  // failure.
  void close();
  // The file behind the list, for that commit.
  OutputFile& file() { return *file_; }

 private:
  char* filling() { return buffers_[filling_].data(); }
  void reserveRoom(std::size_t size);
  void append(std::string_view bytes);
  // The card line ends at `end`; hands the bytes over when they reach the
  // threshold. Returns where the next line starts.
  char* endCardLine(char* end);
  void flush();
  void handOver(std::string_view bytes);

  std::unique_ptr<OutputFile> file_;
  ErrorLocation& location_;
  std::size_t flushThreshold_;
  // Cards are laid out straight into the buffer being filled (they run a
  // million times, so without a capacity check per piece); other sections
  // go through `text_` and join it line by line. Bytes [0, used_) wait.
  // While the other buffer is written in the background, this one fills.
  std::array<std::vector<char>, 2> buffers_;
  std::size_t filling_ = 0;
  std::size_t used_ = 0;
  ZonedWriter text_;
  // The location when the piece in the background was handed over.
  int handedLocation_ = kLocationStart;
  // Last, so that it stops before the buffers and the file go.
  std::unique_ptr<BackgroundTask> background_;
};

}  // namespace mervo
