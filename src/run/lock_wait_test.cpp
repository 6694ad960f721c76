/*
 * Checks how a wait is read from text, the exact wording of the messages, and how the words are
 * laid over a picture. The message tests compare whole strings or a telling part, so a change of
 * wording must be made here too. The picture test starts from a screen with text on every row, and
 * compares it with the result to show that nothing but the cells under the words has changed.
 */
#include "run/lock_wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "text/code_page_437.h"

namespace mervo {
namespace {

using std::chrono::milliseconds;

TEST(LockWait, ANumberOfSecondsFromNoneToADay) {
  // The limit itself is accepted and half a second more is refused. "0x10" is refused because the
  // decimal parse reads the 0 and stops at the x.
  const std::pair<const char*, std::optional<milliseconds>> cases[] = {
      {"30", milliseconds(30'000)},
      {"0", milliseconds(0)},
      {"0.5", milliseconds(500)},
      {"1e3", milliseconds(1'000'000)},
      {"86400", milliseconds(86'400'000)},
      {"86400.5", std::nullopt},
      {"abc", std::nullopt},
      {"-1", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"1e99", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5s", std::nullopt},
      {"+5", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, wait] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(lockWaitFrom(text), wait);
  }
}

TEST(LockWait, TheRefusalNamesTheValueWithoutControlBytes) {
  EXPECT_EQ(
      badLockWaitWords("1e99"),
      "mervo: MERVO_LOCK_WAIT is \"1e99\", which is not a number of seconds from 0 to 86400; set it to one "
      "(such as 30, the wait without it) or unset it, and run mervo again. Nothing was changed.\n");
  // The value mixes plain characters with an escape, a line feed and a byte that is not valid
  // UTF-8; the length 7 counts them all. Only those three come out as \xNN, while "[2J" stays
  // readable.
  const std::string words = badLockWaitWords(std::string("3\x1b[2J\n\xff", 7));
  EXPECT_NE(words.find("\"3\\x1B[2J\\x0A\\xFF\""), std::string::npos) << words;
}

TEST(LockWait, ARunWithoutALockSaysSo) {
  // The words in brackets are the C library's own text for ENOLCK, so this expectation depends on
  // that library's wording.
  EXPECT_EQ(
      locksUnavailableWords("/mnt/nfs/tornado", ENOLCK),
      "mervo: the file system that holds /mnt/nfs/tornado cannot lock (No locks available), so this run went "
      "on without the lock that keeps two mervo runs there apart; start no other at the same time, or keep "
      "the directory on a local disk.\n");
}

TEST(LockWait, TheWaitSaysWhereAndHowLongAtMost) {
  EXPECT_EQ(lockWaitWords("/srv/tornado", milliseconds(30'000)),
            "mervo: another mervo run is working in /srv/tornado; this run waits up to 30 seconds for it to "
            "finish (MERVO_LOCK_WAIT sets how long).\n");
  // One second takes the singular, half a second keeps its fraction, and a whole day is still told
  // in seconds.
  const std::pair<milliseconds, const char*> waits[] = {
      {milliseconds(1'000), " up to 1 second for"},
      {milliseconds(500), " up to 0.5 seconds for"},
      {milliseconds(86'400'000), " up to 86400 seconds for"},
  };
  for (const auto& [wait, words] : waits) {
    SCOPED_TRACE(words);
    EXPECT_NE(lockWaitWords("/srv/tornado", wait).find(words), std::string::npos);
  }
  // A directory's name is the SysOp's bytes: none of them acts on the terminal.
  EXPECT_NE(lockWaitWords("/srv/t\x1b[2Jornado", milliseconds(30'000)).find(" in /srv/t\\x1B[2Jornado; "),
            std::string::npos);
}

// An editor's picture with something on every row, as the rows around the
// words would be if an editor used them.
ScreenPicture everyRowWritten() {
  ScreenPicture picture;
  for (int row = 1; row <= ScreenPicture::kRows; ++row) {
    // Colors vary with the row as well as the text, so a cell taken from a wrong row would show up
    // in the comparison.
    picture.setColors(row % 16, row % 8);
    picture.moveCursor(row, 1);
    picture.writeText("row " + std::to_string(row));
  }
  // A place away from the notice rows, so that a cursor left behind by writing the words would be
  // noticed.
  picture.moveCursor(7, 12);
  return picture;
}

TEST(LockWait, TheWordsStandOnTheRowsTheEditorsLeaveBlankAndTheRestStays) {
  const ScreenPicture before = everyRowWritten();
  const std::string longPath = "/srv/" + std::string(200, 'x');
  struct Case {
    const char* name;
    std::string words;
    // What rows 22, 23 and 24 should begin with, in code page 437 bytes; an empty string means the
    // row keeps its old text.
    std::string rows[3];
  };
  // In the first case row 22 holds 76 characters, and " seconds" would make it 84, so that word
  // wraps. In the second the path and its semicolon are one word of 206 characters, cut to 80, and
  // "long)." falls on a fourth line and is lost. The literals in the third are split before "do."
  // because a hex escape would otherwise take in the d as another digit.
  const Case cases[] = {
      {"two rows",
       lockWaitWords("/srv/tornado", milliseconds(30'000)),
       {"mervo: another mervo run is working in /srv/tornado; this run waits up to 30",
        "seconds for it to finish (MERVO_LOCK_WAIT sets how long).", ""}},
      {"a path too long for a row is cut at its end, and what is left after row 24 goes",
       lockWaitWords(longPath, milliseconds(30'000)),
       {"mervo: another mervo run is working in", ("/srv/" + std::string(200, 'x') + ";").substr(0, 80),
        "this run waits up to 30 seconds for it to finish (MERVO_LOCK_WAIT sets how"}},
      {"a letter beyond ASCII in its code page 437 glyph",
       "mervo: waiting in /srv/torn\xC3\xA4"
       "do.\n",
       {"mervo: waiting in /srv/torn\x84"
        "do.",
        "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenPicture shown = withLockWaitWords(before, c.words);
    for (int row = 1; row <= ScreenPicture::kRows; ++row) {
      SCOPED_TRACE(row);
      if (row < 22 || row > 24) {
        for (int column = 1; column <= ScreenPicture::kColumns; ++column) {
          // Whole cells are compared here, not just the text, so a change of color outside the
          // notice rows fails too.
          EXPECT_EQ(shown.cell(row, column), before.cell(row, column)) << "column " << column;
        }
        continue;
      }
      const std::string& words = c.rows[row - 22];
      // What the words leave of the row is as it was.
      std::string wanted = words + before.rowText(row).substr(words.size());
      EXPECT_EQ(shown.rowText(row), wanted);
      // The notice colors are expected only under the words themselves, up to the length of the
      // text on that row.
      for (std::size_t column = 1; column <= words.size(); ++column) {
        EXPECT_EQ(shown.cell(row, static_cast<int>(column)).fg, 14);
        EXPECT_EQ(shown.cell(row, static_cast<int>(column)).bg, 0);
      }
    }
    // The words are written from column 1 of each row, so this holds only if the cursor is put
    // back afterwards, here to row 7, column 12.
    EXPECT_EQ(shown.cursorRow(), before.cursorRow());
    EXPECT_EQ(shown.cursorColumn(), before.cursorColumn());
  }
}

}  // namespace
}  // namespace mervo
