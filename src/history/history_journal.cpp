#include "history/history_journal.h"

#include <array>
#include <vector>

#include "base/run_error.h"
#include "history/history_files.h"

namespace mervo {

namespace {

constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t kJournalHeaderBytes = 28;
constexpr std::size_t kDatabaseHeaderBytes = 100;
// Offsets in the database header.
constexpr std::size_t kPageSizeAt = 16;       // 2 bytes; 1 stands for 65536
constexpr std::size_t kChangeCounterAt = 24;  // 4 bytes
constexpr std::size_t kPageCountAt = 28;      // 4 bytes
constexpr std::size_t kApplicationIdAt = 68;  // 4 bytes
constexpr std::uint32_t kLargestPage = 65536;
constexpr std::uint32_t kRecordsToTheEnd = 0xffffffff;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t size = 4) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads exactly `size` bytes, or fewer at the end of the file.
std::string readBytes(InputFile& file, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const std::size_t now = file.read(bytes.data() + got, size - got);
    if (now == 0) break;
    got += now;
  }
  bytes.resize(got);
  return bytes;
}

bool isMagic(std::string_view bytes) {
  if (bytes.size() < kJournalMagic.size()) return false;
  for (std::size_t i = 0; i < kJournalMagic.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) != kJournalMagic[i]) return false;
  }
  return true;
}

std::uint32_t pageSizeOf(std::string_view header) {
  const std::uint32_t size = bigEndian(header, kPageSizeAt, 2);
  return size == 1 ? kLargestPage : size;
}

}  // namespace

JournalFacts readJournal(InputFile& journal) {
  JournalFacts facts;
  std::string header = readBytes(journal, kJournalHeaderBytes);
  if (header.size() < kJournalHeaderBytes || !isMagic(header)) return facts;
  facts.isJournal = true;
  facts.pagesBefore = bigEndian(header, 16);
  const std::uint32_t sectorSize = bigEndian(header, 20);
  facts.pageSize = bigEndian(header, 24);
  if (sectorSize < kJournalHeaderBytes || sectorSize > kLargestPage || facts.pageSize < 512 ||
      facts.pageSize > kLargestPage) {
    return facts;
  }
  std::uint64_t at = kJournalHeaderBytes;
  // Header after header: each one's records, up to the page 1 record.
  while (true) {
    const std::uint32_t records = bigEndian(header, 8);
    readBytes(journal, sectorSize - kJournalHeaderBytes);
    at += sectorSize - kJournalHeaderBytes;
    // A hot journal's 0 means a part never synced, of which nothing is
    // copied back; all ones, records up to the end of the file.
    for (std::uint32_t record = 0; records == kRecordsToTheEnd || record < records; ++record) {
      const std::string number = readBytes(journal, 4);
      if (number.size() < 4) return facts;
      const std::string page = readBytes(journal, facts.pageSize + 4);
      if (page.size() < facts.pageSize + 4) return facts;
      at += 8 + facts.pageSize;
      ++facts.records;
      if (bigEndian(number, 0) == 1) {
        facts.savedHeader = page.substr(0, kDatabaseHeaderBytes);
        return facts;
      }
    }
    // The next header begins at the next sector boundary.
    const std::uint64_t next = (at + sectorSize - 1) / sectorSize * sectorSize;
    readBytes(journal, static_cast<std::size_t>(next - at));
    at = next;
    header = readBytes(journal, kJournalHeaderBytes);
    if (header.size() < kJournalHeaderBytes || !isMagic(header)) return facts;
    at += kJournalHeaderBytes;
  }
}

bool journalFitsDatabase(const JournalFacts& facts, std::string_view databaseHeader) {
  // What is not a journal, or holds no page, SQLite does not copy back.
  if (!facts.isJournal || facts.records == 0) return true;
  if (databaseHeader.size() < kDatabaseHeaderBytes) return false;
  if (facts.pageSize != pageSizeOf(databaseHeader)) return false;
  if (!facts.savedHeader) return facts.pagesBefore == bigEndian(databaseHeader, kPageCountAt);
  const std::string_view saved = *facts.savedHeader;
  if (bigEndian(saved, kApplicationIdAt) != bigEndian(databaseHeader, kApplicationIdAt)) return false;
  if (pageSizeOf(saved) != facts.pageSize) return false;
  // The commit raises the counter on page 1 first, before any other page
  // goes to the file.
  const std::uint32_t before = bigEndian(saved, kChangeCounterAt);
  const std::uint32_t now = bigEndian(databaseHeader, kChangeCounterAt);
  return now == before || now == before + 1;
}

void refuseForeignJournal(FileSystem& fs, const std::string& path, bool (*isHot)(const std::string&),
                          const std::string& sqlitePath) {
  // SQLite names the journal after the file as it opened it, case and all.
  FileSystem& disk = fs.pathsAsWritten();
  const std::string journal = path + kJournalSuffix;
  const std::optional<FileIdentity> journalFile = disk.fileIdentity(journal);
  const std::optional<FileIdentity> databaseFile = disk.fileIdentity(path);
  // An empty file's journal SQLite removes rather than copies back.
  if (!journalFile || journalFile->size == 0 || !databaseFile || databaseFile->size == 0) return;
  const auto refuse = [&](FailureKind why) {
    throw RunError(kPathFileAccessError, journal + ": not this history's journal",
                   FailureFacts{.path = journal, .role = PathRole::HistoryJournal, .kind = why});
  };
  JournalFacts facts;
  std::string header;
  try {
    facts = readJournal(*disk.openRead(journal));
    header = readBytes(*disk.openRead(path), kDatabaseHeaderBytes);
  } catch (const RunError&) {
    return;  // what cannot be read here, SQLite cannot read either, and says so
  }
  // A journal never synced, or one whose header is zeroed, has nothing
  // SQLite would copy back.
  if (!facts.isJournal || facts.records == 0) return;
  // Before SQLite so much as looks: run as root, it gives any journal it
  // opens to the history's owner, and the journal's own owner is lost.
  if (journalFile->owner != databaseFile->owner) refuse(FailureKind::JournalOfAnotherUser);
  if (isHot(sqlitePath) && !journalFitsDatabase(facts, header)) refuse(FailureKind::JournalOfAnotherDatabase);
}

}  // namespace mervo
