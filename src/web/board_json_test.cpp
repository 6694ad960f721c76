#include "web/board_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "history/calendar_days.h"
#include "lists/statistics.h"
#include "lists/top_list_files.h"
#include "testing/history_view.h"
#include "testing/json_reader.h"
#include "testing/top_records.h"
#include "testing/web_board.h"
#include "testing/web_page_entries.h"
#include "web/moment_text.h"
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

// Besides collecting the entries this checks that the ranks run 1, 2, 3 without a gap. The
// increment may stand inside EXPECT_EQ because the macro evaluates its arguments once.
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
  // Column 0 is the name, still in the board's code page, and the rest are figures. Dropping empty
  // cells leaves just the name for an empty row, which matches a JSON entry whose figures array is
  // empty.
  for (const Entry& row : web_test::listFileRows(bytes, threeColumns)) {
    Entry entry{codePage.toUtf8(row[0])};
    for (std::size_t k = 1; k < row.size(); ++k) {
      if (!row[k].empty()) entry.push_back(row[k]);
    }
    entries.push_back(entry);
  }
  return entries;
}

// The instant an RFC 3339 time names ("2027-03-08T23:55:00+01:00"), read
// back on its own, so that a time and its epoch beside it are held against
// each other.
std::int64_t instantOf(const std::string& text) {
  using namespace std::chrono;
  EXPECT_EQ(text.size(), 25u) << text;
  if (text.size() != 25) return 0;
  const auto field = [&](std::size_t at, std::size_t size) { return std::stoi(text.substr(at, size)); };
  const sys_days day = year{field(0, 4)} / field(5, 2) / field(8, 2);
  const std::int64_t offset = (field(20, 2) * 60 + field(23, 2)) * 60 * (text[19] == '-' ? -1 : 1);
  return day.time_since_epoch().count() * 86400 + field(11, 2) * 3600 + field(14, 2) * 60 + field(17, 2) -
         offset;
}

// Every time in `value`, wherever it stands: "xEpoch" beside "x", both
// null or the same instant. Returns how many it found.
int checkTimes(const Value& value, const std::string& where) {
  int found = 0;
  if (std::holds_alternative<std::shared_ptr<json_test::Array>>(value.data)) {
    for (std::size_t i = 0; i < value.array().size(); ++i)
      found += checkTimes(value.array()[i], where + "[" + std::to_string(i) + "]");
  }
  if (!std::holds_alternative<std::shared_ptr<json_test::Object>>(value.data)) return found;
  for (const auto& [key, inner] : value.object()) {
    found += checkTimes(inner, where + "." + key);
    if (!key.ends_with("Epoch")) continue;
    const std::string name = key.substr(0, key.size() - 5);
    SCOPED_TRACE(where + "." + name);
    ++found;
    if (!value.has(name)) {
      ADD_FAILURE() << "no time beside its epoch";
      continue;
    }
    EXPECT_EQ(inner.isNull(), value[name].isNull());
    if (!inner.isNull() && !value[name].isNull()) {
      EXPECT_EQ(instantOf(value[name].text()), inner.number()) << value[name].text();
    }
  }
  return found;
}

// A moment as the JSON copy gives it.
void expectMoment(const Value& object, const std::string& name, const std::optional<BoardMoment>& moment) {
  SCOPED_TRACE(name);
  if (!moment) {
    EXPECT_TRUE(object[name].isNull());
    EXPECT_TRUE(object[name + "Epoch"].isNull());
    return;
  }
  EXPECT_EQ(object[name].text(), rfc3339(*moment));
  EXPECT_EQ(object[name + "Epoch"].number(), moment->epoch);
}

class BoardJsonTest : public web_test::WebBoardTest {
 protected:
  std::string json() const { return boardJsonBytes(settings, facts); }
  // The sample board and its history.
  void useSample() {
    tables = history_test::sampleTables();
    facts = WebPageFacts{{}, tables.get(), history_test::kSampleMadeAt, nullptr};
    view = history_test::sampleHistoryView(*tables);
    facts.history = &view;
  }

  // This is a member and not a local of useSample() because facts.history still points to it after
  // that function returns.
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
  // What only a history knows: lists empty, everything else null.
  EXPECT_TRUE(root["callsPerDay"].array().empty());
  EXPECT_TRUE(root["quiet"].array().empty());
  EXPECT_TRUE(root["records"].isNull());
  EXPECT_TRUE(root["statistics"]["activeUsers"].isNull());
  expectMoment(root, "firstRun", std::nullopt);
  expectMoment(period, "start", std::nullopt);
  expectMoment(period, "since", std::nullopt);
  EXPECT_TRUE(period["gained"].isNull());
  for (const Value& list : lists) {
    for (const Value& entry : list["entries"].array()) expectMoment(entry, "lastSeen", std::nullopt);
  }
}

TEST_F(BoardJsonTest, CarriesTheVersionAndTheFiguresOfTheStatisticsButThePasswordLength) {
  scan(smallBoard());
  const std::string bytes = json();
  const Value root = parsed(bytes);
  EXPECT_EQ(root["version"].number(), kBoardJsonVersion);
  EXPECT_EQ(kBoardJsonVersion, 2);
  EXPECT_EQ(root["title"].text(), "Top 10 lists");
  EXPECT_EQ(root["madeAt"].text(), "2026-12-24T00:10:05+01:00");
  EXPECT_EQ(root["madeAtEpoch"].number(), 1798067405);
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

  facts.madeAt.reset();
  expectMoment(parsed(json()), "madeAt", std::nullopt);
}

TEST_F(BoardJsonTest, EveryPeriodOfTheHistoryWithItsEdgesGainsAndEntries) {
  useSample();
  const Value root = parsed(json());
  EXPECT_EQ(root["history"].data, Value{true}.data);
  expectMoment(root, "firstRun", view.firstRun);
  const auto& periods = root["periods"].array();
  ASSERT_EQ(periods.size(), view.periods.size());
  for (std::size_t p = 0; p < periods.size(); ++p) {
    const PeriodLists& expected = view.periods[p];
    SCOPED_TRACE(expected.key);
    EXPECT_EQ(periods[p]["key"].text(), expected.key);
    EXPECT_EQ(periods[p]["label"].text(), periodLabel(expected.key));
    expectMoment(periods[p], "start", expected.start);
    expectMoment(periods[p], "since", expected.since);
    const Value& gained = periods[p]["gained"];
    EXPECT_EQ(gained.object().size(), std::size(kGains));
    for (const GainFace& face : kGains) EXPECT_EQ(gained[face.key].number(), expected.gained[face.figure]);
    const auto& lists = periods[p]["lists"].array();
    ASSERT_EQ(lists.size(), expected.lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
      SCOPED_TRACE(kTopLists[i].stem);
      const auto& entries = lists[i]["entries"].array();
      // All time: the list file's very entries, the empty row among them,
      // which the history leaves out.
      if (expected.key == "all") {
        const TopList& table = tables->list(kTopLists[i].key);
        EXPECT_EQ(jsonEntries(lists[i]),
                  fileEntries(topListBytes(table), table.threeColumns(), settings.codePage));
      }
      std::size_t k = 0;
      for (const Value& entry : entries) {
        if (expected.key == "all" && entry["figures"].array().empty()) {
          EXPECT_TRUE(entry["movement"].isNull());
          expectMoment(entry, "lastSeen", std::nullopt);
          continue;
        }
        ASSERT_LT(k, expected.lists[i].size());
        const RankedEntry& ranked = expected.lists[i][k++];
        Entry want{settings.codePage.toUtf8(ranked.name)};
        for (std::int64_t figure : ranked.figures) want.push_back(std::to_string(figure));
        EXPECT_EQ(jsonEntries(lists[i])[&entry - entries.data()], want);
        EXPECT_EQ(entry["movement"].text(), movementKey(ranked.movement));
        EXPECT_EQ(entry["places"].number(), ranked.places);
        expectMoment(entry, "lastSeen", ranked.lastSeen);
      }
      EXPECT_EQ(k, expected.lists[i].size());
    }
  }
  const Value& active = root["statistics"]["activeUsers"];
  ASSERT_EQ(active.object().size(), kActiveWindows.size());
  for (std::size_t i = 0; i < kActiveWindows.size(); ++i)
    EXPECT_EQ(active[std::to_string(kActiveWindows[i])].number(), view.activeUsers[i]);
}

TEST_F(BoardJsonTest, CallsPerDayAreNullBeforeTheHistoryAndSayWhichAreEstimated) {
  useSample();
  const Value root = parsed(json());
  const auto& days = root["callsPerDay"].array();
  ASSERT_EQ(days.size(), view.callsPerDay.size());
  bool before = false, estimated = false;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const DailyCalls& day = view.callsPerDay[i];
    SCOPED_TRACE(isoDate(day.date));
    EXPECT_EQ(days[i].object().size(), 3u);
    EXPECT_EQ(days[i]["date"].text(), isoDate(day.date));
    EXPECT_EQ(days[i]["calls"].isNull(), !day.calls);
    if (day.calls) {
      EXPECT_EQ(days[i]["calls"].number(), *day.calls);
    }
    EXPECT_EQ(days[i]["estimated"].data, Value{day.estimated}.data);
    before = before || !day.calls;
    estimated = estimated || day.estimated;
  }
  EXPECT_TRUE(before && estimated) << "the sample has both";
}

TEST_F(BoardJsonTest, QuietUsersWithTheirLastSeenTimeOrTheDateTheyWereSeenBefore) {
  useSample();
  const Value root = parsed(json());
  const auto& quiet = root["quiet"].array();
  ASSERT_EQ(quiet.size(), view.quiet.size());
  for (std::size_t i = 0; i < quiet.size(); ++i) {
    const QuietUser& user = view.quiet[i];
    SCOPED_TRACE(user.name);
    EXPECT_EQ(quiet[i]["name"].text(), settings.codePage.toUtf8(user.name));
    EXPECT_EQ(quiet[i]["calls"].number(), user.calls);
    EXPECT_EQ(quiet[i]["daysQuiet"].number(), user.daysQuiet);
    expectMoment(quiet[i], "lastSeen", user.lastSeen);
    if (user.lastSeen) {
      EXPECT_TRUE(quiet[i]["before"].isNull());
    } else {
      EXPECT_EQ(quiet[i]["before"].text(), "2026-12-03") << "the history's first run";
    }
  }
  EXPECT_EQ(quiet[1]["name"].text(), "<b>Gone</b> & \"away\"");
  EXPECT_EQ(quiet[3]["name"].text(), "Vytautas \xC3\x96");
}

TEST_F(BoardJsonTest, RecordsWithTheirDatesTheHolderAndWhetherThisRunSetThem) {
  useSample();
  struct Case {
    const char* name;
    std::function<void(BoardRecords&)> change;
    std::vector<std::string> absent;
  } cases[] = {
      {"all four", [](BoardRecords&) {}, {}},
      {"a week and a day holder not yet",
       [](BoardRecords& records) {
         records.bestWeek.reset();
         records.dayHolder.reset();
       },
       {"bestWeek", "dayHolder"}},
      {"none yet",
       [](BoardRecords& records) { records = {}; },
       {"bestDay", "bestWeek", "bestMonth", "dayHolder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view = history_test::sampleHistoryView(*tables);
    c.change(view.records);
    const Value records = parsed(json())["records"];
    ASSERT_EQ(records.object().size(), 4u);
    const std::pair<const char*, const std::optional<BoardRecord>*> kinds[] = {
        {"bestDay", &view.records.bestDay},
        {"bestWeek", &view.records.bestWeek},
        {"bestMonth", &view.records.bestMonth},
        {"dayHolder", &view.records.dayHolder}};
    for (const auto& [key, record] : kinds) {
      SCOPED_TRACE(key);
      const Value& shown = records[key];
      const bool absent = std::find(c.absent.begin(), c.absent.end(), key) != c.absent.end();
      ASSERT_EQ(shown.isNull(), absent);
      if (absent) continue;
      EXPECT_EQ(shown["value"].number(), (*record)->value);
      EXPECT_EQ(shown["date"].text(), isoDate((*record)->date));
      EXPECT_EQ(shown["setNow"].data, Value{(*record)->setNow}.data);
      // Only the day's holder is someone.
      EXPECT_EQ(shown.has("name"), std::string(key) == "dayHolder");
    }
    if (c.absent.empty()) {
      EXPECT_EQ(records["dayHolder"]["name"].text(), "<i>&amp;\"Q\"\xE2\x98\xBA</i>");
      EXPECT_EQ(records["bestMonth"]["setNow"].data, Value{true}.data);
    }
  }
}

TEST_F(BoardJsonTest, EveryTimeHasItsInstantBesideIt) {
  useSample();
  const Value root = parsed(json());
  // madeAt, firstRun, two periods' start and since each, every entry's and
  // every quiet user's lastSeen: all there, all agreeing.
  EXPECT_GT(checkTimes(root, ""), 40);
  scan(smallBoard());
  EXPECT_GT(checkTimes(parsed(json()), ""), 10) << "without a history too";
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
    scan({makeRecord(c.name, {{Figure::calls, 9}, {Figure::messages, 1}})});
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
  again = history_test::sampleHistoryView(*tables);
  again.quiet[0].lastSeen = history_test::atBoard(history_test::kLastSeen);
  EXPECT_NE(json(), first);
}

}  // namespace
}  // namespace mervo
