#pragma once
// mervo/users.lst: one card per user record, then the statistics section.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/file_system.h"
#include "text/text_format.h"
#include "userfile/user_record.h"

namespace mervo {

class UserListWriter {
 public:
  // Lines are built in memory and handed to `file` once at least
  // `flushThreshold` bytes are waiting (0: after every line).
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
  void reserveRoom(std::size_t size);
  void append(std::string_view bytes);
  void zoneFrom(int column, std::string_view value);
  void endCardLine();
  void labelled(std::string_view prefix, std::string_view value);
  void twoColumns(std::string_view prefix, std::string_view value, std::string_view prefix2,
                  std::string_view value2);
  void flush();

  std::unique_ptr<OutputFile> file_;
  ErrorLocation& location_;
  std::size_t flushThreshold_;
  // Cards are laid out straight into `pending_` (they run a million times,
  // so without a capacity check per piece); other sections go through
  // `text_` and join `pending_` line by line. Bytes [0, used_) wait.
  std::vector<char> pending_;
  std::size_t used_ = 0;
  ZonedWriter text_;
};

}  // namespace mervo
