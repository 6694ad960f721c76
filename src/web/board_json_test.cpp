#include "web/board_json.h"

#include <gtest/gtest.h>

#include "lists/statistics.h"
#include "lists/top_list_files.h"
#include "testing/history_view.h"
#include "testing/json_reader.h"
#include "testing/top_records.h"
#include "testing/web_board.h"
#include "testing/web_page_entries.h"
#include "web/movement_mark.h"
#include "web/page_faces.h"

namespace mervo {
namespace {

using json_test::parsed;
using json_test::Value;
using top_test::makeRecord;

// One entry as text: name (UTF-8), then the figures; for comparing the JSON
// with the list files and with the history.
using Entry = std::vector<std::string>;

std::vector<Entry> jsonEntries(const Value& list) {
  std::vector<Entry> entries;
  std::int64_t rank = 0;
  for (const Value& entry : list["entries"].array()) {
    EXPECT_EQ(entry["rank"].number(), ++rank);
    Entry shown{entry["name"].text()};
    for (const Value& figure : entry["figures"].array()) shown.push_back(std::to_string(figure.number()));
    entries.push_back(shown);
  }
  return entries;
}

// A list file's entries; an empty row has no figures.
std::vector<Entry> fileEntries(const std::string& bytes, bool threeColumns, const CodePage& codePage) {
  std::vector<Entry> entries;
  for (const Entry& row : web_test::listFileRows(bytes, threeColumns)) {
    Entry entry{codePage.toUtf8(row[0])};
    for (std::size_t k = 1; k < row.size(); ++k) {
      if (!row[k].empty()) entry.push_back(row[k]);
    }
    entries.push_back(entry);
  }
  return entries;
}

class BoardJsonTest : public web_test::WebBoardTest {
 protected:
  std::string json() const { return boardJsonBytes(settings, facts); }
  // The sample board and its history.
  void useSample() {
    tables = history_test::sampleTables();
    facts = WebPageFacts{{}, tables.get(), "2026-12-24T00:10:05+0100", nullptr};
    view = history_test::sampleHistoryView(*tables);
    facts.history = &view;
  }

  BoardHistoryView view;
};

std::vector<UserRecord> smallBoard() {
  return web_test::sampleBoard(12);
}

TEST_F(BoardJsonTest, WithoutAHistoryHoldsExactlyTheEntriesOfTheSevenListFiles) {
  setup.flagChar.fill('0');  // SysOp and CoSysOp left out everywhere
  // A board with fewer callers than places: the callers list has empty rows.
  std::vector<UserRecord> board = smallBoard();
  board.resize(6);
  scan(board);
  const Value root = parsed(json());
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(root["history"].data, Value{false}.data);
  ASSERT_EQ(root["periods"].array().size(), 1u);
  const Value& period = root["periods"].array()[0];
  EXPECT_EQ(period["key"].text(), "all");
  EXPECT_EQ(period["label"].text(), "All time");
  EXPECT_TRUE(period["since"].isNull());
  const auto& lists = period["lists"].array();
  ASSERT_EQ(lists.size(), kTopLists.size());
  bool emptyRows = false;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const TopListFacts& face = kTopLists[i];
    SCOPED_TRACE(face.stem);
    EXPECT_EQ(lists[i]["key"].text(), face.stem);
    EXPECT_EQ(lists[i]["columns"].array().size(), hasSecondary(face.key) ? 2u : 1u);
    const TopList& table = tables->list(face.key);
    const auto expected = fileEntries(topListBytes(table), table.threeColumns(), settings.codePage);
    EXPECT_EQ(jsonEntries(lists[i]), expected);
    for (const Value& entry : lists[i]["entries"].array()) {
      EXPECT_TRUE(entry["movement"].isNull()) << "no history, no movement";
      EXPECT_EQ(entry["places"].number(), 0);
      emptyRows = emptyRows || entry["figures"].array().empty();
    }
  }
  EXPECT_TRUE(emptyRows);
  EXPECT_TRUE(root["callsPerDay"].array().empty());
}

TEST_F(BoardJsonTest, CarriesTheVersionAndTheFiguresOfTheStatisticsButThePasswordLength) {
  scan(smallBoard());
  const std::string bytes = json();
  const Value root = parsed(bytes);
  EXPECT_EQ(root["version"].number(), kBoardJsonVersion);
  EXPECT_EQ(kBoardJsonVersion, 1);
  EXPECT_EQ(root["title"].text(), "Top 10 lists");
  EXPECT_EQ(root["madeAt"].text(), "2026-12-24T00:10:05+0100");
  const Value& figuresOf = root["statistics"];
  for (const auto& [group, figures] :
       {std::pair{"totals", std::vector<StatFace>(std::begin(kTotals), std::end(kTotals))},
        std::pair{"averages", std::vector<StatFace>(std::begin(kAverages), std::end(kAverages))}}) {
    EXPECT_EQ(figuresOf[group].object().size(), figures.size());
    for (const StatFace& figure : figures) {
      SCOPED_TRACE(std::string(group) + " " + figure.key);
      EXPECT_EQ(figuresOf[group][figure.key].number(), facts.figures[indexOf(figure.figure)]);
    }
  }
  EXPECT_EQ(bytes.find("assword"), std::string::npos);
  EXPECT_EQ(figuresOf["totals"]["users"].number(), 16);

  facts.madeAt.clear();
  EXPECT_TRUE(parsed(json())["madeAt"].isNull());
}

TEST_F(BoardJsonTest, EveryPeriodOfTheHistoryWithItsMovementsAndTheCallsPerDay) {
  useSample();
  const Value root = parsed(json());
  EXPECT_EQ(root["history"].data, Value{true}.data);
  const auto& periods = root["periods"].array();
  ASSERT_EQ(periods.size(), view.periods.size());
  for (std::size_t p = 0; p < periods.size(); ++p) {
    const PeriodLists& expected = view.periods[p];
    SCOPED_TRACE(expected.key);
    EXPECT_EQ(periods[p]["key"].text(), expected.key);
    EXPECT_EQ(periods[p]["label"].text(), periodLabel(expected.key));
    if (expected.key != "month") {
      EXPECT_TRUE(periods[p]["since"].isNull());
    } else {
      EXPECT_EQ(periods[p]["since"].text(), "2026-12-03");
    }
    const auto& lists = periods[p]["lists"].array();
    ASSERT_EQ(lists.size(), expected.lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
      SCOPED_TRACE(kTopLists[i].stem);
      const auto& entries = lists[i]["entries"].array();
      if (expected.key == "all") {
        // The list file's very entries; the movements in the sample's turn,
        // none for an empty row.
        const TopList& table = tables->list(kTopLists[i].key);
        EXPECT_EQ(jsonEntries(lists[i]),
                  fileEntries(topListBytes(table), table.threeColumns(), settings.codePage));
        std::size_t turn = 0;
        for (const Value& entry : entries) {
          if (entry["figures"].array().empty()) {
            EXPECT_TRUE(entry["movement"].isNull());
            continue;
          }
          const auto& [movement, places] = history_test::kSampleMovements[turn++ % 4];
          EXPECT_EQ(entry["movement"].text(), movementKey(movement));
          EXPECT_EQ(entry["places"].number(), places);
        }
        continue;
      }
      ASSERT_EQ(entries.size(), expected.lists[i].size());
      for (std::size_t k = 0; k < entries.size(); ++k) {
        const RankedEntry& ranked = expected.lists[i][k];
        Entry want{settings.codePage.toUtf8(ranked.name)};
        for (std::int64_t figure : ranked.figures) want.push_back(std::to_string(figure));
        EXPECT_EQ(jsonEntries(lists[i])[k], want);
        EXPECT_EQ(entries[k]["movement"].text(), movementKey(ranked.movement));
        EXPECT_EQ(entries[k]["places"].number(), ranked.places);
      }
    }
  }
  const auto& days = root["callsPerDay"].array();
  ASSERT_EQ(days.size(), view.callsPerDay.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(days[i]["date"].text(), isoDate(view.callsPerDay[i].date));
    EXPECT_EQ(days[i]["calls"].number(), view.callsPerDay[i].calls.value_or(0));
  }
}

TEST_F(BoardJsonTest, HostileNamesComeOutEscapedAndConvertedInEachCodePage) {
  struct Case {
    std::string_view codePage, name, shown;
  } cases[] = {
      {"437", "\"}],\"x\":[{\"", "\"}],\"x\":[{\""},
      {"437", "back\\slash </script>", "back\\slash </script>"},
      {"437",
       "Bell\x07"
       "Esc\x1B\xDB\x7F",
       "Bell\xE2\x80\xA2"
       "Esc\xE2\x86\x90\xE2\x96\x88\xE2\x8C\x82"},
      {"437", std::string_view("Nul\0Z", 5), "Nul Z"},
      {"866", "\x8F\x01\"\\", "\xD0\x9F\xE2\x98\xBA\"\\"},
      {"850", "\x8E\x0A\xB5", "\xC3\x84\xE2\x97\x99\xC3\x81"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codePage) + ": " + std::string(c.name));
    settings.codePage = CodePage::named(c.codePage);
    statistics = Statistics();
    scan({makeRecord(c.name, {.calls = 9, .messages = 1})});
    const std::string bytes = json();
    const Value root = parsed(bytes);
    ASSERT_FALSE(root.isNull());
    const Value& callers = root["periods"].array()[0]["lists"].array()[0];
    EXPECT_EQ(jsonEntries(callers), (std::vector<Entry>{{std::string(c.shown), "9"}}));
    for (char byte : bytes) EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n');
  }
}

TEST_F(BoardJsonTest, SameFactsGiveTheSameBytes) {
  useSample();
  const std::string first = json();
  EXPECT_EQ(json(), first);
  BoardHistoryView again = history_test::sampleHistoryView(*tables);
  facts.history = &again;
  EXPECT_EQ(json(), first);
  again.callsPerDay.back().calls = *again.callsPerDay.back().calls + 1;
  EXPECT_NE(json(), first);
}

}  // namespace
}  // namespace mervo
