#pragma once
// The rollback journal SQLite keeps beside the history during a write. One
// left by a write that never finished is hot: SQLite copies the pages it
// saved back into the file as soon as it next reads it. That is right for
// the history's own journal and ruinous for another's (a board's copied in
// with its tree, another user's), so the history looks at it first.
//
// A journal is a header (magic, record count, nonce, the file's size in
// pages before the write, sector size, page size), padded to the sector
// size, then records of a page number, the page as it was, and a checksum;
// a journal synced more than once has more headers, each at a sector
// boundary (sqlite.org/fileformat2.html, "The Rollback Journal").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace mervo {

// What a journal tells of the file it was written for.
struct JournalFacts {
  bool isJournal = false;  // it starts with the journal's magic
  // The pages it holds to copy back, up to page 1's record when it has one.
  std::uint32_t records = 0;
  std::uint32_t pagesBefore = 0;
  std::uint32_t pageSize = 0;
  // The first 100 bytes of page 1 as the journal saved it, when it did:
  // the database header as it was before the write.
  std::optional<std::string> savedHeader;
};

// Reads `journal` front to back, as far as page 1's record.
JournalFacts readJournal(InputFile& journal);

// Whether a journal with `facts` can have been written for the database
// whose first bytes (its header) are `databaseHeader`: the same
// application_id and page size, and a change counter that the write never
// got to raise, or raised by one as its commit began; without page 1 in it,
// the size the file had before the write.
bool journalFitsDatabase(const JournalFacts& facts, std::string_view databaseHeader);

// Before SQLite opens the history at `path` (the name as it is spelt on the
// disk, through `fs`), refuses a journal beside it that holds pages to copy
// back and that another user owns (hot, or still being written: it is not
// the history's owner's either way), or a hot one written for another
// file: RunError 75 naming the journal
// (PathRole::HistoryJournal), with the file and journal as they were.
// `isHot` says whether SQLite would copy the journal back, which only it
// can tell (another program's write in progress leaves a journal that is
// not hot); it is asked at `sqlitePath`, the name where SQLite finds it.
void refuseForeignJournal(FileSystem& fs, const std::string& path, bool (*isHot)(const std::string&),
                          const std::string& sqlitePath);

}  // namespace mervo
