#pragma once
// mervo/users.lst: one card per user record, then the statistics section.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file_system.h"
#include "run/run_error.h"
#include "text/text_format.h"
#include "userfile/user_record.h"

namespace mervo {

inline constexpr const char* kUserListFileName = "mervo/users.lst";

class UserListWriter {
 public:
  // Lines are built in memory and handed to `file` once at least
  // `flushThreshold` bytes are waiting (0: after every line).
  UserListWriter(std::unique_ptr<OutputFile> file, ErrorLocation& location,
                 std::size_t flushThreshold = std::size_t{1} << 20);

  // Appends the 22-line card of one record. Moves `location` to 137 just
  // before the Address3 line; the caller sets 333 before each record.
  void writeCard(std::int64_t recordNumber, const UserRecord& record);

  // Where other sections build their lines; call endOfLine() after each.
  ZonedWriter& text() { return text_; }
  // Hands the waiting bytes to the file when they reach the threshold, so
  // that a failing write carries the location of the line just built.
  void endOfLine();
  // Writes what is waiting, then commits the file. Throws on failure.
  void close();

 private:
  void line(std::string_view text);
  void labelled(std::string_view label, std::string_view value);
  void twoColumns(std::string_view label, std::string_view value, std::string_view label2,
                  std::string_view value2);
  void flush();

  std::unique_ptr<OutputFile> file_;
  ErrorLocation& location_;
  std::size_t flushThreshold_;
  ZonedWriter text_;
};

}  // namespace mervo
