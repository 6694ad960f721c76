#include "web/web_page.h"

#include <gtest/gtest.h>

#include <functional>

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

using top_test::Counts;
using top_test::makeRecord;
using web_test::fileEntries;
using web_test::pageEntries;

struct ListId {
  TopListKey key;
  const char* id;
};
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

TEST_F(WebPageTest, HoldsExactlyTheEntriesOfTheSevenListFiles) {
  setup.flagChar.fill('0');  // SysOp and CoSysOp left out everywhere
  scan(demoBoard());
  const std::string html = page();
  for (const ListId& list : kLists) {
    SCOPED_TRACE(list.id);
    const TopList& table = tables->list(list.key);
    const auto expected = fileEntries(topListBytes(table), table.threeColumns(), settings.codePage);
    EXPECT_EQ(pageEntries(html, list.id), expected);
    EXPECT_FALSE(expected.empty());
  }
}

TEST_F(WebPageTest, ShowsTheFiguresOfTheStatisticsButThePasswordLength) {
  scan(demoBoard());
  const std::string html = page();
  const auto& figures = facts.figures;
  const struct {
    const char* label;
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
    scan({makeRecord(c.name, {.calls = 9, .messages = 1})});
    const std::string html = page();
    EXPECT_EQ(pageEntries(html, "topcall"), (std::vector<web_test::Entry>{{std::string(c.shown), "9"}}));
    EXPECT_EQ(html.find("<script"), std::string::npos);
    for (char byte : html) EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n');
  }
}

TEST_F(WebPageTest, NothingOfTheCardReachesThePage) {
  UserRecord record =
      makeRecord("Anna Berg", {.calls = 12, .ulFiles = 1, .dlFiles = 2, .messages = 3, .cps = 900});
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
    records.push_back(makeRecord(std::string(35, '&'), {.calls = 2000000000 - i,
                                                        .ulFiles = 2000000000,
                                                        .dlFiles = 2000000000,
                                                        .ulKBytes = 2000000000,
                                                        .dlKBytes = 2000000000,
                                                        .messages = 2000000000,
                                                        .cps = 2000000000}));
  }
  scan(records);
  settings.title = std::string(190, '<');
  EXPECT_LE(page().size(), 50u * 1024);
}

TEST_F(WebPageTest, TitleIsTakenAsUtf8OrElseInTheCodePage) {
  scan({});
  settings.title = "Pelvan\xC4\x97 <BBS>";
  EXPECT_NE(page().find("<h1>Pelvan\xC4\x97 &lt;BBS&gt;</h1>"), std::string::npos);
  settings.title =
      "\x8E"
      "BBS";
  EXPECT_NE(page().find("<title>\xC3\x84"
                        "BBS</title>"),
            std::string::npos);
  settings.title.clear();
  EXPECT_NE(page().find("<title>Top 10 lists</title>"), std::string::npos);
}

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
  scan({makeRecord("Sys", {.calls = 50}, 255), makeRecord("A", {.calls = 200}),
        makeRecord("B", {.calls = 50}), makeRecord("C", {.calls = -4})});
  const std::string html = page();
  for (std::string_view row : {"--w:100%\">A<", "--w:25%\">B<", "--w:0%\">C<",
                               "<tr class=\"empty\"><td class=\"rank\">3"
                               "</td><td class=\"name\" style=\"--w:0%\"></td>"}) {
    SCOPED_TRACE(row);
    EXPECT_NE(html.find(row), std::string::npos);
  }
}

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
    facts = WebPageFacts{{}, tables.get(), "2026-12-24T00:10:05+0100", nullptr};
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
      EXPECT_NE(
          html.find("<p class=\"since\">Counted since 2026-12-03, when the board&#39;s history began.</p>"),
          std::string::npos);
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
  EXPECT_EQ(wordsIn(html, "month-topdlf"), (std::vector<std::string>{"new", "down 12"}));
  EXPECT_TRUE(wordsIn(html, "month-topulf").empty());
}

TEST_F(WebHistoryPageTest, AllTimeMovementOnlyWhereTheHistoryAgreesWithTheFiles) {
  struct Case {
    const char* name;
    std::function<void(std::vector<RankedEntry>&)> change;
    std::vector<std::string> words;
  } cases[] = {
      {"as given", [](std::vector<RankedEntry>&) {}, {"up 2", "down 1", "same", "new", "up 2"}},
      {"the empty row given too",
       [](std::vector<RankedEntry>& callers) {
         callers.insert(callers.begin() + 4, history_test::ranked("", {}, Movement::Down, 7));
       },
       {"up 2", "down 1", "same", "new", "up 2"}},
      {"a name the files do not have",
       [](std::vector<RankedEntry>& callers) { callers[1].name = "Jonas P."; },
       {"up 2", "same", "new", "up 2"}},
      {"a figure the files do not have",
       [](std::vector<RankedEntry>& callers) { callers[0].figures = {4999}; },
       {"down 1", "same", "new", "up 2"}},
      {"fewer entries", [](std::vector<RankedEntry>& callers) { callers.resize(2); }, {"up 2", "down 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view = history_test::sampleHistoryView(*tables);
    c.change(view.periods[0].lists[0]);
    const std::string html = page();
    EXPECT_EQ(wordsIn(html, "topcall"), c.words);
    const TopList& callers = tables->list(TopListKey::topcall);
    EXPECT_EQ(pageEntries(html, "topcall"), fileEntries(topListBytes(callers), false, settings.codePage));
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
  facts.madeAt = "2026-12-24T00:10:06+0100";
  EXPECT_NE(page(), first);
}

}  // namespace
}  // namespace mervo
