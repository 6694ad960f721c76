#include "lists/top_list_files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/run_error.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/top_records.h"
#include "text/text_format.h"

namespace mervo {
namespace {

using top_test::everyoneCounted;
using top_test::makeRecord;

constexpr TopListOptions kTwoColumns{};
constexpr TopListOptions kThreeColumns{.threeColumns = true};
constexpr TopListOptions kCallers{.countsEveryRow = true};

TEST(TopListBytesTest, EntriesAreTwoOrThreeLines) {
  TopList two(5, kTwoColumns);
  two.add("Ann Lee", 10);
  two.add("Bob", 9);
  EXPECT_EQ(topListBytes(two), "Ann Lee\r\n10\r\nBob\r\n9\r\n");

  TopList three(5, kThreeColumns);
  three.add("Ann", 4, -7);
  three.add("\x8e\x01 x", 4, 120);
  EXPECT_EQ(topListBytes(three), "\x8e\x01 x\r\n4\r\n120\r\nAnn\r\n4\r\n-7\r\n");

  TopList none(5, kThreeColumns);
  EXPECT_EQ(topListBytes(none), "");

  TopList callers(2, kCallers);
  EXPECT_EQ(topListBytes(callers), "\r\n\r\n\r\n\r\n");
}

class TopListFilesTest : public ::testing::Test {
 protected:
  // Creating a file fails when its directory is missing, as the MissingMervoDirectoryFails test
  // shows.
  TopListFilesTest() { fs.addDirectory("mervo"); }
  MemoryFileSystem fs;
};

TEST_F(TopListFilesTest, CallersOfFiveRecordsWithTheSysOpLeftOut) {
  ListRunSetup setup = everyoneCounted();
  setup.flagChar[2 * pairOf(TopListKey::topcall)] = '0';
  const std::vector<UserRecord> records = {makeRecord("SysOp", {{Figure::calls, 80}}, 255),
                                           makeRecord("Ann", {{Figure::calls, 5}}), makeRecord("Bob", {}),
                                           makeRecord("Cy", {}), makeRecord("Di", {})};
  TopTables tables(5, kAllTimeLists);
  for (std::size_t i = 0; i < records.size(); ++i)
    tables.offer(static_cast<std::int64_t>(i + 1), records[i], setup);
  commitTogether(writeTopLists(tables, fs));
  EXPECT_EQ(fs.contents("mervo/topcall.lst"), "Ann\r\n5\r\n\r\n\r\nBob\r\n0\r\nCy\r\n0\r\nDi\r\n0\r\n");
}

TEST_F(TopListFilesTest, CallersOfTwelveUsersAllLeftOutAreTenEmptyRows) {
  // The SysOp and the CoSysOp are left out of the callers list, and every
  // user is one of them: each keeps an empty row, of which ten are written.
  ListRunSetup setup = everyoneCounted();
  setup.flagChar[2 * pairOf(TopListKey::topcall)] = '0';
  setup.flagChar[2 * pairOf(TopListKey::topcall) + 1] = '0';
  TopTables tables(12, kAllTimeLists);
  for (std::int64_t i = 1; i <= 12; ++i) {
    const std::uint16_t access = i % 2 == 0 ? 255 : 200;
    tables.offer(
        i, makeRecord("Sys" + std::to_string(i), {{Figure::calls, static_cast<std::int32_t>(i)}}, access),
        setup);
  }
  commitTogether(writeTopLists(tables, fs));
  std::string tenEmptyRows;
  for (int row = 0; row < 10; ++row) tenEmptyRows += "\r\n\r\n";
  EXPECT_EQ(fs.contents("mervo/topcall.lst"), tenEmptyRows);
}

TEST_F(TopListFilesTest, WritesAllSevenFiles) {
  fs.addFile("mervo/toppost.lst", "old posters\r\n");
  TopTables tables(3, kAllTimeLists);
  tables.offer(
      1,
      makeRecord("Ann", {{Figure::calls, 1}, {Figure::dlFiles, 2}, {Figure::dlKBytes, 30}, {Figure::cps, 9}}),
      everyoneCounted());
  tables.offer(2, makeRecord("Bob", {{Figure::calls, 10}, {Figure::dlFiles, 2}, {Figure::dlKBytes, 40}}),
               everyoneCounted());
  tables.offer(3, makeRecord("Cy", {{Figure::calls, 9}}), everyoneCounted());
  const auto files = writeTopLists(tables, fs);
  // Written and closed, but the old lists stay until the files are committed.
  ASSERT_EQ(files.size(), 7u);
  EXPECT_EQ(fs.contents("mervo/toppost.lst"), "old posters\r\n");
  EXPECT_FALSE(fs.exists("mervo/topcall.lst"));
  commitTogether(files);

  EXPECT_EQ(fs.contents("mervo/topcall.lst"), "Bob\r\n10\r\nCy\r\n9\r\nAnn\r\n1\r\n");
  EXPECT_EQ(fs.contents("mervo/topcps.lst"), "Ann\r\n9\r\n");
  EXPECT_EQ(fs.contents("mervo/topdlf.lst"), "Bob\r\n2\r\n40\r\nAnn\r\n2\r\n30\r\n");
  EXPECT_EQ(fs.contents("mervo/topdlkb.lst"), "Bob\r\n40\r\n2\r\nAnn\r\n30\r\n2\r\n");
  // Lists without entries are still written, as files of zero bytes.
  for (const char* path : {"mervo/toppost.lst", "mervo/topulf.lst", "mervo/topulkb.lst"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(fs.exists(path));
    EXPECT_EQ(fs.contents(path), "");
  }
  EXPECT_EQ(fs.openOutputs(), 0);
}

// A display script's "File To Show" takes at most 8 characters without
// the extension: a period's list is the all-time list's stem and the
// period's letter, beside the all-time list.
TEST(TopListPathTest, APeriodsListIsTheStemAndTheLetterBesideTheAllTimeList) {
  struct Case {
    TopListKey key;
    const char* allTime;
    const char* week;
    const char* year;
  } cases[] = {
      {TopListKey::topcall, "mervo/topcall.lst", "mervo/topcallw.lst", "mervo/topcally.lst"},
      {TopListKey::topcps, "mervo/topcps.lst", "mervo/topcpsw.lst", "mervo/topcpsy.lst"},
      {TopListKey::topdlf, "mervo/topdlf.lst", "mervo/topdlfw.lst", "mervo/topdlfy.lst"},
      {TopListKey::topdlkb, "mervo/topdlkb.lst", "mervo/topdlkbw.lst", "mervo/topdlkby.lst"},
      {TopListKey::toppost, "mervo/toppost.lst", "mervo/toppostw.lst", "mervo/topposty.lst"},
      {TopListKey::topulf, "mervo/topulf.lst", "mervo/topulfw.lst", "mervo/topulfy.lst"},
      {TopListKey::topulkb, "mervo/topulkb.lst", "mervo/topulkbw.lst", "mervo/topulkby.lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allTime);
    EXPECT_EQ(topListPath(c.key), c.allTime);
    EXPECT_EQ(periodListPath(c.key, 'w'), c.week);
    EXPECT_EQ(periodListPath(c.key, 'y'), c.year);
    const std::string name = periodListPath(c.key, 'm').substr(std::string("mervo/").size());
    EXPECT_LE(name.find('.'), 8u) << name;
  }
}

TEST_F(TopListFilesTest, WritesAtMostTenEntries) {
  TopTables tables(12, kAllTimeLists);
  for (int i = 1; i <= 12; ++i) {
    tables.offer(i,
                 makeRecord("u" + std::to_string(i), {{Figure::ulFiles, i % 6 + 1}, {Figure::ulKBytes, i}}),
                 everyoneCounted());
  }
  commitTogether(writeTopLists(tables, fs));
  // ulFiles 6 6 5 5 4 4 3 3 2 2 for users 5 11 4 10 3 9 2 8 1 7, then 1 1 for 6 and 12.
  EXPECT_EQ(fs.contents("mervo/topulf.lst"),
            "u11\r\n6\r\n11\r\nu5\r\n6\r\n5\r\nu10\r\n5\r\n10\r\nu4\r\n5\r\n4\r\nu9\r\n4\r\n9\r\n"
            "u3\r\n4\r\n3\r\nu8\r\n3\r\n8\r\nu2\r\n3\r\n2\r\nu7\r\n2\r\n7\r\nu1\r\n2\r\n1\r\n");
  EXPECT_EQ(fs.contents("mervo/topcall.lst"),
            "u1\r\n0\r\nu2\r\n0\r\nu3\r\n0\r\nu4\r\n0\r\nu5\r\n0\r\nu6\r\n0\r\nu7\r\n0\r\nu8\r\n0\r\n"
            "u9\r\n0\r\nu10\r\n0\r\n");
}

TEST_F(TopListFilesTest, FailureLeavesEveryListAsItWas) {
  for (TopListKey key : kWriteOrder) fs.addFile(topListPath(key), "old\r\n");
  const auto before = fs.files();
  FaultInjectingFileSystem faulty(fs);
  faulty.failOn(FileOp::create, "mervo/topdlf.lst", EBUSY);
  TopTables tables(1, kAllTimeLists);
  tables.offer(1, makeRecord("Ann", {{Figure::calls, 1}}), everyoneCounted());
  EXPECT_EQ(errorOf([&] { writeTopLists(tables, faulty); }), kPermissionDenied);
  EXPECT_EQ(fs.files(), before);
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST(TopListFilesNoDirectoryTest, MissingMervoDirectoryFails) {
  MemoryFileSystem fs;
  EXPECT_EQ(errorOf([&] { writeTopLists(TopTables(0, kAllTimeLists), fs); }), kPathNotFound);
  EXPECT_FALSE(fs.exists("mervo/topcall.lst"));
}

// The ranking as the list files define it: every row kept as text, then an
// exchange sort that compares the numbers read back from the texts.
struct TextRow {
  std::string name, primary, secondary;
};

// Each pass runs from the bottom up and carries the highest remaining row to its place; passes
// repeat until one exchanges nothing. Only a strictly greater row moves up, so equal rows keep
// their order, which the ten-row table has to reproduce.
void exchangeSort(std::vector<TextRow>& rows, bool threeColumns) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    // `j` is unsigned: stopping at 2 keeps `j - 2` from wrapping, and tables of no or one row skip
    // the loop.
    for (std::size_t j = rows.size(); j >= 2; --j) {
      const TextRow& below = rows[j - 1];
      const TextRow& above = rows[j - 2];
      // A double holds every 32-bit integer exactly, so the extreme values compare without
      // rounding. The empty texts of callers left out have to read as 0 here, the value an empty
      // row ranks by.
      const double p = numericValue(below.primary), q = numericValue(above.primary);
      bool swap = p > q;
      if (threeColumns && p == q) swap = numericValue(below.secondary) > numericValue(above.secondary);
      if (swap) {
        std::swap(rows[j - 1], rows[j - 2]);
        exchanged = true;
      }
    }
  }
}

// Takes the rows by value because it sorts them, and cuts off after ten only once the full order
// is known.
std::string referenceFile(std::vector<TextRow> rows, bool threeColumns) {
  exchangeSort(rows, threeColumns);
  std::string bytes;
  for (std::size_t i = 0; i < rows.size() && i < 10; ++i) {
    bytes += rows[i].name + "\r\n" + rows[i].primary + "\r\n";
    if (threeColumns) bytes += rows[i].secondary + "\r\n";
  }
  return bytes;
}

// The full tables of the seven lists for `records`, by the table rules.
std::vector<std::vector<TextRow>> fullTables(const std::vector<UserRecord>& records,
                                             const ListRunSetup& setup) {
  std::vector<std::vector<TextRow>> tables(kTopListCount);
  auto offer = [&](int index, TopListKey key, const UserRecord& r, std::int32_t primary,
                   std::int32_t secondary, bool threeColumns) {
    if (primary > 0 && isCounted(setup, pairOf(key), r.accessLevel())) {
      tables[index].push_back(
          {std::string(r.name()), numberText(primary), threeColumns ? numberText(secondary) : ""});
    }
  };
  for (const UserRecord& r : records) {
    if (isCounted(setup, pairOf(TopListKey::topcall), r.accessLevel())) {
      tables[0].push_back({std::string(r.name()), numberText(r.figure(Figure::calls)), ""});
    } else {
      tables[0].push_back({"", "", ""});
    }
    offer(1, TopListKey::topcps, r, r.figure(Figure::cps), 0, false);
    offer(2, TopListKey::topdlf, r, r.figure(Figure::dlFiles), r.figure(Figure::dlKBytes), true);
    offer(3, TopListKey::topdlkb, r, r.figure(Figure::dlKBytes), r.figure(Figure::dlFiles), true);
    offer(4, TopListKey::toppost, r, r.figure(Figure::messages), 0, false);
    offer(5, TopListKey::topulf, r, r.figure(Figure::ulFiles), r.figure(Figure::ulKBytes), true);
    offer(6, TopListKey::topulkb, r, r.figure(Figure::ulKBytes), r.figure(Figure::ulFiles), true);
  }
  return tables;
}

TEST(TopListRankingTest, KeepingTenRowsWritesWhatAFullRankingWrites) {
  const std::int32_t extremes[] = {2147483647, -2147483647 - 1};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    const int recordCount = seed <= 3 ? static_cast<int>(seed * 4 - 1) : 100 + static_cast<int>(seed) * 30;
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << recordCount << " records");
    // Few distinct values, so that most rows tie with many others.
    std::uniform_int_distribution<int> value(-2, 4);
    std::uniform_int_distribution<int> level(0, 3);
    std::vector<UserRecord> records;
    for (int i = 1; i <= recordCount; ++i) {
      auto v = [&] { return random() % 50 == 0 ? extremes[random() % 2] : value(random); };
      Figures counts{{Figure::calls, v()},    {Figure::ulFiles, v()},  {Figure::dlFiles, v()},
                     {Figure::ulKBytes, v()}, {Figure::dlKBytes, v()}, {Figure::messages, v()},
                     {Figure::cps, v()}};
      const std::uint16_t levels[] = {255, 200, 10, 0};
      records.push_back(makeRecord("u" + std::to_string(i), counts, levels[level(random)]));
    }
    ListRunSetup setup = everyoneCounted();
    for (char& flag : setup.flagChar) flag = "01Y"[random() % 3];

    TopTables tables(recordCount, kAllTimeLists);
    for (int i = 0; i < recordCount; ++i) tables.offer(i + 1, records[i], setup);
    const auto full = fullTables(records, setup);
    for (int t = 0; t < kTopListCount; ++t) {
      SCOPED_TRACE(topListPath(kWriteOrder[t]));
      const TopList& list = tables.list(kWriteOrder[t]);
      EXPECT_EQ(list.rowCount(), static_cast<std::int64_t>(full[t].size()));
      EXPECT_EQ(topListBytes(list), referenceFile(full[t], list.threeColumns()));
    }
  }
}

}  // namespace
}  // namespace mervo
