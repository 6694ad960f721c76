// The manual page says what the program does: every environment variable it
// reads, every error number and location its messages can give, and the
// trap's messages as they stand on the screen. The page's source is read
// and its roff resolved as far as these need: the tags of its paragraphs
// (the line after .TP), with font, dash and quote escapes undone.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/environment.h"
#include "base/run_error.h"
#include "history/history_store.h"
#include "history/sqlite_database.h"
#include "metrics/prometheus_text.h"
#include "run/error_trap.h"
#include "testing/scratch_directory.h"

namespace mervo {
namespace {

// Read for the program by the C library and curses, and what a SysOp sets
// to change what the program shows: the page must say what each does.
const char* const kLibraryVariables[] = {"LANG",     "LC_ALL",        "LC_CTYPE", "TZ",
                                         "TERMINFO", "TERMINFO_DIRS", "LINES",    "COLUMNS"};

// The escapes the page uses, as a reader sees them.
std::string resolvedEscapes(std::string_view text) {
  static const std::pair<std::string_view, std::string_view> kEscapes[] = {
      {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\(em", "-"}, {"\\e", "\\"}, {"\\ ", " "},
      {"\\&", ""},  {"\\fB", ""},   {"\\fI", ""},    {"\\fR", ""},   {"\\fP", ""},
  };
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    bool matched = false;
    for (const auto& [escape, shown] : kEscapes) {
      if (text.substr(at).starts_with(escape)) {
        out += shown;
        at += escape.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += text[at++];
  }
  return out;
}

// A macro's arguments: blank-separated words, or "quoted" ones with blanks.
std::vector<std::string> macroArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
    } else if (text[at] == '"') {
      const std::size_t end = text.find('"', at + 1);
      arguments.emplace_back(text.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
      at = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      arguments.emplace_back(text.substr(at, end - at));
      at = end;
    }
  }
  return arguments;
}

// One line of the source as it reads: text as it is, a font macro's
// arguments (run together for the alternating ones such as .BR), nothing
// for any other request.
std::string renderedLine(std::string_view line) {
  if (!line.starts_with('.')) return resolvedEscapes(line);
  const std::size_t blank = std::min(line.find(' '), line.size());
  const std::string_view macro = line.substr(1, blank - 1);
  const std::vector<std::string> arguments = macroArguments(line.substr(blank));
  const bool alternating = macro.size() == 2 && macro.find_first_not_of("BIR") == std::string_view::npos;
  if (!alternating && macro != "B" && macro != "I" && macro != "SH" && macro != "SS") return {};
  std::string text;
  for (const std::string& argument : arguments) text += (text.empty() || alternating ? "" : " ") + argument;
  return resolvedEscapes(text);
}

// The page by sections (.SH), each with the tags of its paragraphs.
std::map<std::string, std::vector<std::string>> tagsBySection() {
  std::ifstream file(MERVO_MANUAL_PAGE, std::ios::binary);
  EXPECT_TRUE(file) << MERVO_MANUAL_PAGE;
  std::map<std::string, std::vector<std::string>> sections;
  std::string section;
  bool tagNext = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(".SH ")) {
      section = renderedLine(line);
      sections[section];
    } else if (line == ".TP" || line.starts_with(".TP ")) {
      tagNext = true;
    } else if (tagNext) {
      sections[section].push_back(renderedLine(line));
      tagNext = false;
    }
  }
  return sections;
}

// The words of `tags`: runs of letters, digits and underscores.
std::set<std::string> wordsOf(const std::vector<std::string>& tags) {
  std::set<std::string> words;
  for (const std::string& tag : tags) {
    std::string word;
    for (char c : tag + ' ') {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        word += c;
      } else if (!word.empty()) {
        words.insert(word);
        word.clear();
      }
    }
  }
  return words;
}

TEST(ManualPageTest, RendersTheRoffItsChecksRelyOn) {
  struct Case {
    std::string_view source, shown;
  } cases[] = {
      {".B MERVO_LOCK_WAIT", "MERVO_LOCK_WAIT"},
      {".BR LC_ALL \", \" LC_CTYPE \", \" LANG", "LC_ALL, LC_CTYPE, LANG"},
      {".B \"Please Connect\"", "Please Connect"},
      {".BI \"Warning!!! Error # \" N \" in line # \" L \" .\"", "Warning!!! Error # N in line # L ."},
      {".B Can't Find File \\(dqSETUP.DAT\\(dq", "Can't Find File \"SETUP.DAT\""},
      {"\\fBESC\\fRDELAY and MERVO\\-X", "ESCDELAY and MERVO-X"},
      {".PP", ""},
      {".TP 4", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(renderedLine(c.source), c.shown);
  }
}

TEST(ManualPageTest, TheEnvironmentSectionTellsEveryVariableThatCounts) {
  const auto sections = tagsBySection();
  ASSERT_TRUE(sections.contains("ENVIRONMENT"));
  const std::set<std::string> told = wordsOf(sections.at("ENVIRONMENT"));
  std::set<std::string> known;
  for (const char* variable : kProgramVariables) known.insert(variable);
  for (const char* variable : kLibraryVariables) known.insert(variable);
  for (const std::string& variable : known) {
    EXPECT_TRUE(told.contains(variable)) << variable << " has no paragraph in ENVIRONMENT";
  }
  // And nothing that the program no longer reads.
  for (const std::string& word : told) {
    EXPECT_TRUE(known.contains(word)) << word << " in ENVIRONMENT is not a variable the program reads";
  }
}

TEST(ManualPageTest, TheDiagnosticsExplainEveryErrorNumberAndLocation) {
  const auto sections = tagsBySection();
  ASSERT_TRUE(sections.contains("DIAGNOSTICS"));
  const std::set<std::string> told = wordsOf(sections.at("DIAGNOSTICS"));
  int numbers = 0;
  int locations = 0;
  for (int value = 0; value < 1000; ++value) {
    if (isErrorNumber(value)) {
      ++numbers;
      EXPECT_TRUE(told.contains(std::to_string(value))) << "error " << value << " has no paragraph";
    }
    if (isErrorLocation(value)) {
      ++locations;
      EXPECT_TRUE(told.contains(std::to_string(value))) << "location " << value << " has no paragraph";
    }
  }
  // The numbers were found at all.
  EXPECT_GT(numbers, 0);
  EXPECT_GT(locations, 0);
  // And no paragraph is left for a number the program no longer gives.
  for (const std::string& tag : sections.at("DIAGNOSTICS")) {
    if (tag.find_first_not_of("0123456789, ") != std::string::npos) continue;
    for (const std::string& number : wordsOf({tag})) {
      const int value = std::stoi(number);
      EXPECT_TRUE(isErrorNumber(value) || isErrorLocation(value))
          << number << " is no error number or location";
    }
  }
}

TEST(ManualPageTest, TheDiagnosticsQuoteTheTrapsMessagesAsShown) {
  const auto sections = tagsBySection();
  ASSERT_TRUE(sections.contains("DIAGNOSTICS"));
  const std::vector<std::string>& tags = sections.at("DIAGNOSTICS");
  const std::set<std::string> tagSet(tags.begin(), tags.end());
  for (int location : {int{kLocationSetup}, int{kLocationScan}}) {
    std::istringstream lines(runErrorText(kFileNotFound, location));
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(tagSet.contains(line)) << line;
    }
  }
  // The general message, with N and L for its two numbers, stands as two
  // tags, one under the other.
  std::string general = generalErrorLine(kPathFileAccessError, kLocationSetup);
  general.replace(general.find(" 75 "), 4, " N ");
  general.replace(general.find(" 222 "), 5, " L ");
  general = general.substr(general.find_first_not_of(' '));
  bool found = false;
  for (std::size_t i = 0; i + 1 < tags.size(); ++i) found = found || tags[i] + " " + tags[i + 1] == general;
  EXPECT_TRUE(found) << general;
}

TEST(ManualPageTest, TheMonitoringSectionTellsEveryMetric) {
  const auto sections = tagsBySection();
  ASSERT_TRUE(sections.contains("MONITORING"));
  const std::set<std::string> told = wordsOf(sections.at("MONITORING"));
  // The fullest file, the history's metrics in it.
  MetricsFigures figures;
  figures.history = HistoryFigures{};
  std::set<std::string> written;
  std::istringstream lines(prometheusText(figures));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("# TYPE ")) written.insert(line.substr(7, line.find(' ', 7) - 7));
  }
  EXPECT_GT(written.size(), 0u);
  for (const std::string& name : written) {
    EXPECT_TRUE(told.contains(name)) << name << " has no paragraph in MONITORING";
  }
  for (const std::string& word : told) {
    if (!word.starts_with("mervo_")) continue;
    EXPECT_TRUE(written.contains(word)) << word << " is not a metric mervo writes";
  }
}

// A SysOp copies the page's sqlite3 lines as they stand: each opens the
// history read-only, so that none can change it or leave a journal of its own.
TEST(ManualPageTest, ItsSqliteShellLinesOpenTheHistoryReadOnly) {
  std::ifstream file(MERVO_MANUAL_PAGE, std::ios::binary);
  ASSERT_TRUE(file) << MERVO_MANUAL_PAGE;
  int shown = 0;
  for (std::string line; std::getline(file, line);) {
    const std::string text = renderedLine(line);
    const std::size_t at = text.find("sqlite3 ");
    if (at == std::string::npos || text.find("history.db", at) == std::string::npos) continue;
    ++shown;
    EXPECT_TRUE(text.substr(at).starts_with("sqlite3 -readonly ")) << line;
  }
  EXPECT_GT(shown, 0);
}

// The statements of the page's sqlite3 examples, as a SysOp copies them:
// the quoted text on the lines after "sqlite3 ... history.db \\".
std::vector<std::string> sqliteExamples() {
  std::ifstream file(MERVO_MANUAL_PAGE, std::ios::binary);
  EXPECT_TRUE(file) << MERVO_MANUAL_PAGE;
  std::vector<std::string> statements;
  std::string statement;
  bool next = false;
  char quote = 0;
  for (std::string line; std::getline(file, line);) {
    const std::string text = resolvedEscapes(line);
    if (quote != 0) {
      statement += "\n" + text;
    } else if (next) {
      const std::size_t at = text.find_first_not_of(' ');
      next = false;
      if (at == std::string::npos || (text[at] != '"' && text[at] != '\'')) continue;
      quote = text[at];
      statement = text.substr(at + 1);
    } else {
      next = text.starts_with("sqlite3 ") && text.ends_with("history.db \\");
      continue;
    }
    if (statement.ends_with(quote)) {
      statement.pop_back();
      statements.push_back(statement);
      quote = 0;
    }
  }
  return statements;
}

// Each of them runs on a history as MERVO writes it: no table or column it
// names is missing.
TEST(ManualPageTest, ItsSqliteExamplesRunOnAHistoryMervoWrites) {
  ScratchDirectory disk;
  const std::string path = disk.path("history.db");
  {
    HistoryStore made(path, [] { return false; });
  }
  SqliteDatabase db(path, [] { return false; });
  const std::vector<std::string> examples = sqliteExamples();
  EXPECT_GE(examples.size(), 4u);
  for (const std::string& sql : examples) {
    SCOPED_TRACE(sql);
    EXPECT_NO_THROW(SqliteStatement(db, sql.c_str()));
  }
}

}  // namespace
}  // namespace mervo
