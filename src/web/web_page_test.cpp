#include "web/web_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "lists/statistics.h"
#include "lists/top_list_files.h"
#include "testing/history_view.h"
#include "testing/memory_file_system.h"
#include "testing/top_records.h"
#include "testing/web_board.h"
#include "testing/web_page_entries.h"
#include "web/html_text.h"
#include "web/page_faces.h"

namespace mervo {
namespace {

using top_test::makeRecord;
using web_test::fileEntries;
using web_test::pageEntries;

struct ListId {
  TopListKey key;
  const char* id;
};
// The section ids are written out here instead of taken from kTopLists, so a changed stem, which
// would break links to the page's anchors, fails a test.
constexpr ListId kLists[] = {{TopListKey::topcall, "topcall"}, {TopListKey::topcps, "topcps"},
                             {TopListKey::topdlf, "topdlf"},   {TopListKey::topdlkb, "topdlkb"},
                             {TopListKey::toppost, "toppost"}, {TopListKey::topulf, "topulf"},
                             {TopListKey::topulkb, "topulkb"}};

// A board of `records` scanned as the list run scans it.
class WebPageTest : public web_test::WebBoardTest {
 protected:
  std::string page() const { return webPageBytes(settings, facts); }
};

std::vector<UserRecord> demoBoard() {
  return web_test::sampleBoard(14, 9);
}

// The expected entries are read back from the bytes of the list file and not from the tables, so
// the page is held to what the file really says, its empty rows included.
TEST_F(WebPageTest, HoldsExactlyTheEntriesOfTheSevenListFiles) {
  setup.flagChar.fill('0');  // SysOp and CoSysOp left out everywhere
  scan(demoBoard());
  const std::string html = page();
  for (const ListId& list : kLists) {
    SCOPED_TRACE(list.id);
    const TopList& table = tables->list(list.key);
    const auto expected = fileEntries(topListBytes(table), table.threeColumns(), settings.codePage);
    EXPECT_EQ(pageEntries(html, list.id), expected);
    // Without this, a page and a file that were both read as empty would count as equal.
    EXPECT_FALSE(expected.empty());
  }
}

TEST_F(WebPageTest, ShowsTheFiguresOfTheStatisticsButThePasswordLength) {
  scan(demoBoard());
  const std::string html = page();
  const auto& figures = facts.figures;
  const struct {
    const char* label;
    // The place in StatFigures, given as a number and not through page_faces.h, so that a label
    // paired with the wrong figure there is noticed. "Calls" names a row in both tables; the value
    // beside it tells them apart.
    std::size_t index;
  } shown[] = {
      {"Users", 0}, {"Calls", 1}, {"KBytes DownLoaded", 5}, {"Access Level", 11}, {"Average Cps", 14}};
  for (const auto& figure : shown) {
    SCOPED_TRACE(figure.label);
    EXPECT_NE(html.find(std::string("<th scope=\"row\">") + figure.label + "</th><td class=\"num\">" +
                        groupedNumber(figures[figure.index]) + "</td>"),
              std::string::npos);
  }
  EXPECT_EQ(html.find("Password"), std::string::npos);
  EXPECT_NE(html.find("<time datetime=\"2026-12-24T00:10:05+0100\">2026-12-24 00:10:05+0100</time>"),
            std::string::npos);
}

TEST_F(WebPageTest, HostileNamesComeOutEscapedAndConvertedInEachCodePage) {
  struct Case {
    std::string_view codePage, name, shown;
  } cases[] = {
      {"437", "<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"437", "&amp; \"Q\"", "&amp;amp; &quot;Q&quot;"},
      {"437",
       "Bell\x07"
       "Esc\x1B\xDB",
       "Bell\xE2\x80\xA2"
       "Esc\xE2\x86\x90\xE2\x96\x88"},
      {"850", "\x8E<\xB5", "\xC3\x84&lt;\xC3\x81"},
      {"852", "\xA5&\xE7", "\xC4\x85&amp;\xC5\xA1"},
      {"866", "\x8F\x01>", "\xD0\x9F\xE2\x98\xBA&gt;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codePage) + ": " + std::string(c.name));
    settings.codePage = CodePage::named(c.codePage);
    statistics = Statistics();
    scan({makeRecord(c.name, {{Figure::calls, 9}, {Figure::messages, 1}})});
    const std::string html = page();
    EXPECT_EQ(pageEntries(html, "topcall"), (std::vector<web_test::Entry>{{std::string(c.shown), "9"}}));
    EXPECT_EQ(html.find("<script"), std::string::npos);
    for (char byte : html) EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n');
  }
}

TEST_F(WebPageTest, NothingOfTheCardReachesThePage) {
  UserRecord record = makeRecord("Anna Berg", {{Figure::calls, 12},
                                               {Figure::ulFiles, 1},
                                               {Figure::dlFiles, 2},
                                               {Figure::messages, 3},
                                               {Figure::cps, 900}});
  // Location, organisation, addresses, comment, password and phones: every
  // text field of the card after the name, filled with a marker.
  for (std::size_t offset : {37u, 88u, 139u, 190u, 241u, 292u, 373u, 389u, 405u}) {
    const std::string marker = "SECRET" + std::to_string(offset);
    record.bytes[offset] = static_cast<std::uint8_t>(marker.size());
    std::copy(marker.begin(), marker.end(), record.bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
  }
  scan({record});
  EXPECT_EQ(page().find("SECRET"), std::string::npos);
}

TEST_F(WebPageTest, StaysSmallWithTheLongestNamesAllEscaped) {
  std::vector<UserRecord> records;
  for (int i = 0; i < 20; ++i) {
    records.push_back(makeRecord(std::string(35, '&'), {{Figure::calls, 2000000000 - i},
                                                        {Figure::ulFiles, 2000000000},
                                                        {Figure::dlFiles, 2000000000},
                                                        {Figure::ulKBytes, 2000000000},
                                                        {Figure::dlKBytes, 2000000000},
                                                        {Figure::messages, 2000000000},
                                                        {Figure::cps, 2000000000}}));
  }
  scan(records);
  settings.title = std::string(190, '<');
  EXPECT_LE(page().size(), 50u * 1024);
}

TEST_F(WebPageTest, TitleIsTakenAsUtf8OrElseInTheCodePage) {
  scan({});
  settings.title = "Pelvan\xC4\x97 <BBS>";
  EXPECT_NE(page().find("<h1>Pelvan\xC4\x97 &lt;BBS&gt;</h1>"), std::string::npos);
  // The literal is split because a hex escape takes in all hex digits that follow, and both Bs
  // would count as such. The lone byte 8E is not valid UTF-8, so the code page decides and gives
  // C3 84.
  settings.title =
      "\x8E"
      "BBS";
  EXPECT_NE(page().find("<title>\xC3\x84"
                        "BBS</title>"),
            std::string::npos);
  settings.title.clear();
  EXPECT_NE(page().find("<title>Top 10 lists</title>"), std::string::npos);
}

// A list without entries must keep its section and id, so that links to the anchors work on a new
// board too.
TEST_F(WebPageTest, EmptyBoardStillGivesEveryListAndFigure) {
  scan({});
  const std::string html = page();
  for (const ListId& list : kLists) {
    SCOPED_TRACE(list.id);
    EXPECT_NE(html.find(std::string("<section class=\"list ") + list.id + "\" id=\"" + list.id + "\">\n<h2>"),
              std::string::npos);
    EXPECT_TRUE(pageEntries(html, list.id).empty());
  }
  EXPECT_NE(html.find("<th scope=\"row\">Users</th><td class=\"num\">0</td>"), std::string::npos);
}

TEST_F(WebPageTest, BarsFollowTheValuesAndEmptyRowsHaveNone) {
  setup.flagChar.fill('0');
  scan({makeRecord("Sys", {{Figure::calls, 50}}, 255), makeRecord("A", {{Figure::calls, 200}}),
        makeRecord("B", {{Figure::calls, 50}}), makeRecord("C", {{Figure::calls, -4}})});
  const std::string html = page();
  for (std::string_view row : {"--w:100%\">A<", "--w:25%\">B<", "--w:0%\">C<",
                               "<tr class=\"empty\"><td class=\"rank\">3"
                               "</td><td class=\"name\" style=\"--w:0%\"></td>"}) {
    SCOPED_TRACE(row);
    EXPECT_NE(html.find(row), std::string::npos);
  }
}

// Searching goes on one character after each hit, so overlapping hits would count as well; the
// tags searched for here cannot overlap.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The sample board and its history.
class WebHistoryPageTest : public WebPageTest {
 protected:
  void SetUp() override {
    tables = history_test::sampleTables();
    facts = WebPageFacts{{}, tables.get(), history_test::kSampleMadeAt, nullptr};
    view = history_test::sampleHistoryView(*tables);
    facts.history = &view;
  }
  // The words and marks of the movements in list section `id`.
  std::vector<std::string> wordsIn(const std::string& html, const std::string& id) const {
    const auto start = html.find("id=\"" + id + "\">");
    const std::string section = html.substr(start, html.find("</section>", start) - start);
    std::vector<std::string> words;
    for (auto at = section.find("<span class=\"mv "); at != std::string::npos;
         at = section.find("<span class=\"mv ", at + 1)) {
      const auto sr = section.find("<span class=\"sr\">", at) + std::string("<span class=\"sr\">").size();
      words.push_back(section.substr(sr, section.find('<', sr) - sr));
    }
    return words;
  }

  BoardHistoryView view;
};

TEST_F(WebHistoryPageTest, SwitchOnlyWithPeriodsMarksAndChartOnlyWithAHistory) {
  BoardHistoryView allTimeOnly = view;
  allTimeOnly.periods.resize(1);
  const BoardHistoryView periods = view;
  struct Case {
    const char* name;
    const BoardHistoryView* history;
    std::size_t radios;
    bool marks;
  } cases[] = {
      {"no history", nullptr, 0, false},
      {"all time alone", &allTimeOnly, 0, true},
      {"all time, week and month", &periods, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    facts.history = c.history;
    const std::string html = page();
    EXPECT_EQ(occurrences(html, "<input type=\"radio\" name=\"period\""), c.radios);
    EXPECT_EQ(occurrences(html, "<div class=\"switch\">"), c.radios ? 1u : 0u);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<svg class=\"chart\"") != std::string::npos, c.marks);
    EXPECT_EQ(html.find("<td class=\"mv\"><span class=\"mv ") != std::string::npos, c.marks);
    // Each list once per period; all time keeps the lists' own ids.
    EXPECT_EQ(occurrences(html, "<section class=\"list "), 7 * std::max<std::size_t>(c.radios, 1));
    EXPECT_NE(html.find("<section class=\"list topcall\" id=\"topcall\">"), std::string::npos);
    if (c.radios) {
      EXPECT_NE(html.find("<input type=\"radio\" name=\"period\" id=\"show-all\" checked>"),
                std::string::npos);
      for (const char* key : {"all", "week", "month"}) {
        SCOPED_TRACE(key);
        const std::string k(key);
        EXPECT_NE(html.find("<label for=\"show-" + k + "\">" + std::string(periodLabel(k)) + "</label>"),
                  std::string::npos);
        EXPECT_NE(html.find("#show-" + k + ":checked~#period-" + k), std::string::npos);
        EXPECT_NE(html.find("<div class=\"lists\" id=\"period-" + k + "\">"), std::string::npos);
      }
      EXPECT_NE(html.find("<h2>Top 10 Callers<span class=\"sr\">, This week</span></h2>"), std::string::npos);
      EXPECT_EQ(occurrences(html, "<p class=\"since\">"), 2u) << "the week and the month, not all time";
    }
  }
}

TEST_F(WebHistoryPageTest, AllTimeHoldsTheListFilesAndEveryPeriodWhatTheHistoryHolds) {
  const std::string html = page();
  for (const PeriodLists& period : view.periods) {
    for (std::size_t i = 0; i < kTopLists.size(); ++i) {
      const TopListFacts& face = kTopLists[i];
      const bool allTime = period.key == "all";
      const std::string id = allTime ? std::string(face.stem) : period.key + "-" + std::string(face.stem);
      SCOPED_TRACE(id);
      std::vector<web_test::Entry> expected;
      if (allTime) {
        const TopList& table = tables->list(face.key);
        expected = fileEntries(topListBytes(table), table.threeColumns(), settings.codePage);
      } else {
        for (const RankedEntry& ranked : period.lists[i]) {
          web_test::Entry entry{escapeHtml(settings.codePage.toUtf8(ranked.name))};
          for (std::int64_t figure : ranked.figures) entry.push_back(std::to_string(figure));
          entry.resize(hasSecondary(face.key) ? 3 : 2);
          expected.push_back(entry);
        }
      }
      EXPECT_EQ(pageEntries(html, id), expected);
    }
  }
}

TEST_F(WebHistoryPageTest, EachEntryCarriesItsMovementInMarkAndWords) {
  const std::string html = page();
  // The callers: the history leaves out the SysOp's empty row, which gets
  // no mark, and the movements go on with the entries after it.
  EXPECT_EQ(wordsIn(html, "topcall"), (std::vector<std::string>{"up 2", "down 1", "same", "new", "up 2"}));
  EXPECT_NE(html.find("<tr class=\"empty\"><td class=\"rank\">5</td><td class=\"mv\"></td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"mv\"><span class=\"mv up\"><span aria-hidden=\"true\">\u25B2"
                      "2</span><span class=\"sr\">up 2</span></span></td><td class=\"name\""),
            std::string::npos);
  // Outside all time the section id starts with the period's key, so the same list can stand in
  // the page once per period.
  EXPECT_EQ(wordsIn(html, "month-topdlf"), (std::vector<std::string>{"new", "down 12"}));
  EXPECT_TRUE(wordsIn(html, "month-topulf").empty());
}

TEST_F(WebHistoryPageTest, AllTimeIsTheHistorysOwnWithTheEmptyRowsOfTheListFile) {
  const TopList& callers = tables->list(TopListKey::topcall);
  const auto fileCallers = fileEntries(topListBytes(callers), false, settings.codePage);
  struct Case {
    const char* name;
    std::function<void(std::vector<RankedEntry>&)> change;
    std::vector<std::string> words;
    std::vector<web_test::Entry> entries;
  } cases[] = {
      {"the empty row left out",
       [](std::vector<RankedEntry>&) {},
       {"up 2", "down 1", "same", "new", "up 2"},
       fileCallers},
      {"the empty row given, with a movement it cannot have",
       [](std::vector<RankedEntry>& given) {
         given.insert(given.begin() + 4, history_test::ranked("Sys Op", {}, Movement::Down, 7));
       },
       {"up 2", "down 1", "same", "new", "up 2"},
       fileCallers},
      // The history's word stands: nothing is held against the tables.
      {"a name of the history's own",
       [](std::vector<RankedEntry>& given) { given[1].name = "Jonas P."; },
       {"up 2", "down 1", "same", "new", "up 2"},
       [&] {
         auto entries = fileCallers;
         entries[1][0] = "Jonas P.";
         return entries;
       }()},
      {"fewer entries",
       [](std::vector<RankedEntry>& given) { given.resize(2); },
       {"up 2", "down 1"},
       {fileCallers[0], fileCallers[1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view = history_test::sampleHistoryView(*tables);
    c.change(view.periods[0].lists[0]);
    const std::string html = page();
    EXPECT_EQ(wordsIn(html, "topcall"), c.words);
    EXPECT_EQ(pageEntries(html, "topcall"), c.entries);
  }
}

TEST_F(WebHistoryPageTest, BarsHoldForTheHistorysLargestFigures) {
  view.periods[1].lists[0] = {history_test::ranked("Big", {9000000000000000000}, Movement::Same),
                              history_test::ranked("Half", {4500000000000000000}, Movement::Down, 1),
                              history_test::ranked("Less", {-7}, Movement::New)};
  const std::string html = page();
  for (std::string_view cell : {"--w:100%\">Big<", "--w:50%\">Half<", "--w:0%\">Less<",
                                ">9,000,000,000,000,000,000</td>", ">-7</td>"}) {
    SCOPED_TRACE(cell);
    EXPECT_NE(html.find(cell), std::string::npos);
  }
}

// The key takes two ways: as a label it is kept and escaped, while in ids and selectors only its
// letters b and x remain. The label, the input and the style rule must all arrive at bx, or the
// switch would not work for this period.
TEST_F(WebHistoryPageTest, AnUnknownPeriodKeyStaysText) {
  view.periods[1].key = "<b>\"x\"";
  const std::string html = page();
  EXPECT_NE(html.find("<label for=\"show-bx\">&lt;b&gt;&quot;x&quot;</label>"), std::string::npos);
  EXPECT_NE(html.find("#show-bx:checked~#period-bx"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
}

TEST_F(WebHistoryPageTest, SameFactsGiveTheSameBytes) {
  const std::string first = page();
  const BoardHistoryView again = history_test::sampleHistoryView(*tables);
  facts.history = &again;
  EXPECT_EQ(page(), first);
  facts.madeAt->epoch += 1;
  EXPECT_NE(page(), first);
}

// The part of `html` from `start` up to the next `end`, "" without it.
std::string partOf(const std::string& html, const std::string& start, const std::string& end) {
  const auto at = html.find(start);
  return at == std::string::npos ? std::string() : html.substr(at, html.find(end, at) - at + end.size());
}

TEST_F(WebHistoryPageTest, EachPeriodSaysWhenItStartedAndWhichRunItCountsFrom) {
  using history_test::atBoard;
  struct Case {
    const char* name;
    std::optional<BoardMoment> madeAt;
    std::string week, month;
  } cases[] = {
      {"made in the same year", history_test::kSampleMadeAt,
       "This week: from <time datetime=\"2026-12-21T00:00:00+02:00\">Mon 21 Dec 00:00</time>, counted from "
       "the "
       "run of <time datetime=\"2026-12-20T23:55:00+02:00\">Sun 20 Dec 23:55</time>.",
       "This month: from <time datetime=\"2026-12-01T00:00:00+02:00\">Tue 1 Dec 00:00</time>, counted from "
       "<time datetime=\"2026-12-03T04:00:00+02:00\">Thu 3 Dec 04:00</time>, when the board&#39;s history "
       "began."},
      {"made in the next year", atBoard(1798759800),
       "This week: from <time datetime=\"2026-12-21T00:00:00+02:00\">Mon 21 Dec 2026 00:00</time>, counted "
       "from the run of <time datetime=\"2026-12-20T23:55:00+02:00\">Sun 20 Dec 2026 23:55</time>.",
       "This month: from <time datetime=\"2026-12-01T00:00:00+02:00\">Tue 1 Dec 2026 00:00</time>, counted "
       "from <time datetime=\"2026-12-03T04:00:00+02:00\">Thu 3 Dec 2026 04:00</time>, when the board&#39;s "
       "history began."},
      {"no time of its own: every year said", std::nullopt,
       "This week: from <time datetime=\"2026-12-21T00:00:00+02:00\">Mon 21 Dec 2026 00:00</time>, counted "
       "from the run of <time datetime=\"2026-12-20T23:55:00+02:00\">Sun 20 Dec 2026 23:55</time>.",
       "This month: from <time datetime=\"2026-12-01T00:00:00+02:00\">Tue 1 Dec 2026 00:00</time>, counted "
       "from <time datetime=\"2026-12-03T04:00:00+02:00\">Thu 3 Dec 2026 04:00</time>, when the board&#39;s "
       "history began."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    facts.madeAt = c.madeAt;
    const std::string html = page();
    EXPECT_EQ(partOf(html, "<div class=\"lists\" id=\"period-week\">", "</p>"),
              "<div class=\"lists\" id=\"period-week\">\n<p class=\"since\">" + c.week + "</p>");
    EXPECT_EQ(partOf(html, "<div class=\"lists\" id=\"period-month\">", "</p>"),
              "<div class=\"lists\" id=\"period-month\">\n<p class=\"since\">" + c.month + "</p>");
    EXPECT_EQ(partOf(html, "<div class=\"lists\" id=\"period-all\">", "\n"),
              "<div class=\"lists\" id=\"period-all\">\n")
        << "all time has no edges";
  }
  // A period without the run it counts from still says when it began.
  facts.madeAt = history_test::kSampleMadeAt;
  view.periods[1].since.reset();
  EXPECT_EQ(partOf(page(), "<p class=\"since\">This week", "</p>"),
            "<p class=\"since\">This week: from <time datetime=\"2026-12-21T00:00:00+02:00\">Mon 21 Dec "
            "00:00</time>.</p>");
}

TEST_F(WebHistoryPageTest, EachPeriodSaysWhatTheBoardGainedInIt) {
  const std::string html = page();
  EXPECT_EQ(partOf(html, "<p class=\"gained\">", "</p>"),
            "<p class=\"gained\">Gained: <span>calls 257</span>, <span>files up 3</span>, <span>files down "
            "35</span>, <span>KBytes up 1,041</span>, <span>KBytes down 13,312</span>, <span>messages "
            "221</span>.</p>");
  EXPECT_EQ(occurrences(html, "<p class=\"gained\">"), 2u) << "all time's are the statistics' totals";
}

TEST_F(WebHistoryPageTest, ActiveCallersStandBesideTheTotalsWithAHistoryOnly) {
  const std::string active =
      "<table><caption>Active callers</caption><tbody>\n<tr><th scope=\"row\">Last 7 days</th><td "
      "class=\"num\">3</td></tr>\n<tr><th scope=\"row\">Last 30 days</th><td "
      "class=\"num\">5</td></tr>\n<tr><th "
      "scope=\"row\">Last 180 days</th><td class=\"num\">5</td></tr>\n</tbody></table>\n";
  view.activeUsers = {3, 5, 5};
  const std::string html = page();
  const auto totals = html.find("<caption>Totals</caption>");
  const auto at = html.find(active);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(totals, at);
  EXPECT_LT(at, html.find("<caption>Average per user</caption>"));
  facts.history = nullptr;
  EXPECT_EQ(page().find("Active callers"), std::string::npos);
}

TEST_F(WebHistoryPageTest, RecordsStandUnderTheChartAndARecordOfThisRunIsNew) {
  struct Case {
    const char* name;
    std::function<void(BoardRecords&)> change;
    std::vector<std::string> rows;
  } cases[] = {
      {"all four, the month's set now",
       [](BoardRecords&) {},
       {"<tr><th scope=\"row\">Busiest day</th><td class=\"num\">102</td><td><time "
        "datetime=\"2026-12-20\">2026-12-20</time></td></tr>",
        "<tr><th scope=\"row\">Busiest week</th><td class=\"num\">392</td><td>week from <time "
        "datetime=\"2026-12-14\">2026-12-14</time></td></tr>",
        "<tr><th scope=\"row\">Busiest month</th><td class=\"num\">1,180</td><td><time "
        "datetime=\"2026-12\">December 2026</time> <strong class=\"rec\">a new record</strong></td></tr>",
        "<tr><th scope=\"row\">One caller&#39;s busiest day</th><td class=\"num\">40</td><td><span "
        "class=\"who\">&lt;i&gt;&amp;amp;&quot;Q&quot;\xE2\x98\xBA&lt;/i&gt;</span>, <time "
        "datetime=\"2026-12-20\">2026-12-20</time></td></tr>"}},
      {"the day's only, set now",
       [](BoardRecords& records) {
         records = {};
         records.bestDay = BoardRecord{9, {2027, 1, 1}, "", true};
       },
       {"<tr><th scope=\"row\">Busiest day</th><td class=\"num\">9</td><td><time "
        "datetime=\"2027-01-01\">2027-01-01</time> <strong class=\"rec\">a new record</strong></td></tr>"}},
      {"none yet", [](BoardRecords& records) { records = {}; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view = history_test::sampleHistoryView(*tables);
    c.change(view.records);
    const std::string html = page();
    const std::string calls = partOf(html, "<section id=\"calls\">", "</section>");
    EXPECT_LT(calls.find("</svg>"), calls.find("Records")) << "under the chart";
    std::vector<std::string> rows;
    for (auto at = calls.find("<tr><th scope=\"row\">"); at != std::string::npos;
         at = calls.find("<tr><th scope=\"row\">", at + 1)) {
      rows.push_back(calls.substr(at, calls.find("</tr>", at) + 5 - at));
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(calls.find("<p class=\"none\">No records yet.</p>") != std::string::npos, c.rows.empty());
    EXPECT_EQ(occurrences(html, "a new record"), c.name == std::string("none yet") ? 0u : 1u);
  }
}

TEST_F(WebHistoryPageTest, GoneQuietListsTheTenWithWhenTheyWereLastSeen) {
  const std::string quiet = partOf(page(), "<section id=\"quiet\">", "</section>");
  std::vector<std::string> rows;
  for (auto at = quiet.find("<tr><td"); at != std::string::npos; at = quiet.find("<tr><td", at + 1))
    rows.push_back(quiet.substr(at, quiet.find("</tr>", at) + 5 - at));
  const std::vector<std::string> expected = {
      "<tr><td class=\"rank\">1</td><td class=\"who\">Old Timer</td><td class=\"num\">1</td><td "
      "class=\"seen\">before <time datetime=\"2026-12-03T04:00:00+02:00\">2026-12-03</time></td><td "
      "class=\"num\">22</td></tr>",
      "<tr><td class=\"rank\">2</td><td class=\"who\">&lt;b&gt;Gone&lt;/b&gt; &amp; &quot;away&quot;</td><td "
      "class=\"num\">3</td><td class=\"seen\"><time "
      "datetime=\"2026-12-06T00:10:00+02:00\">2026-12-06</time></td><td "
      "class=\"num\">19</td></tr>",
      "<tr><td class=\"rank\">3</td><td class=\"who\">" + std::string(35, 'Q') +
          "</td><td class=\"num\">1,234,567</td><td class=\"seen\"><time "
          "datetime=\"2026-12-10T22:20:00+02:00\">2026-12-10</time></td><td class=\"num\">14</td></tr>",
      "<tr><td class=\"rank\">4</td><td class=\"who\">Vytautas \xC3\x96</td><td class=\"num\">12</td><td "
      "class=\"seen\">before <time datetime=\"2026-12-03T04:00:00+02:00\">2026-12-03</time></td><td "
      "class=\"num\">22</td></tr>",
  };
  EXPECT_EQ(rows, expected);
  EXPECT_NE(quiet.find("<h2>Gone quiet</h2>"), std::string::npos);

  view.quiet.clear();
  EXPECT_EQ(partOf(page(), "<section id=\"quiet\">", "</section>"),
            "<section id=\"quiet\">\n<h2>Gone quiet</h2>\n<p class=\"none\">No one has gone "
            "quiet.</p>\n</section>");
  facts.history = nullptr;
  EXPECT_EQ(page().find("Gone quiet"), std::string::npos);
}

}  // namespace
}  // namespace mervo
