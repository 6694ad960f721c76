#pragma once
// mervo/users.lst: one card per user record, then the statistics section.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/file_system.h"
#include "lists/card_pipeline.h"
#include "text/text_format.h"
#include "userfile/user_record.h"

namespace mervo {

class UserListWriter {
 public:
  // Lines are built in memory and handed to `file` once at least
  // `flushThreshold` bytes are waiting (0: after every line). For a file
  // that can be written from another thread, and pieces of a card's room
  // or more, the cards are made on worker threads and written on another,
  // in the same pieces; a failed write still reports the location of the
  // line that ended its piece.
  UserListWriter(std::unique_ptr<OutputFile> file, ErrorLocation& location,
                 std::size_t flushThreshold = std::size_t{1} << 20);

  // Where the record of the next card may be read, so that writeCard
  // copies nothing. Valid until that writeCard.
  UserRecord& nextRecord();
  // Appends the 22-line card of one record. Moves `location` to 137 for
  // the Address3 line on; the caller sets 333 before each record.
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
  void append(std::string_view bytes);
  // The card line ends at `end`; hands the bytes over when they reach the
  // threshold. Returns where the next line starts.
  char* endCardLine(char* end);
  void flush();

  std::unique_ptr<OutputFile> file_;
  ErrorLocation& location_;
  std::size_t flushThreshold_;
  // Made one at a time, cards are laid out straight into the buffer (they
  // run a million times, so without a capacity check per piece); other
  // sections go through `text_` and join it line by line. Bytes [0, used_)
  // wait.
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  UserRecord record_;
  ZonedWriter text_;
  // Last, so that its threads stop before the file goes.
  std::unique_ptr<CardPipeline> pipeline_;
};

}  // namespace mervo
