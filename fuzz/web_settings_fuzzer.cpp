// mervo.ini and the web page on arbitrary bytes: the whole file, every
// section, is read or refused with error 5 and words naming mervo.ini; no
// value taken holds a control byte or a line end, a page or JSON file taken
// is never empty nor a directory, a metrics file taken is a .prom file, the
// history's periods are distinct and in order and its days within bounds;
// and any bytes as a name or a title come out of the page as plain UTF-8
// text with no markup of their own, and out of its JSON copy as plain UTF-8
// strings that end where they should.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/run_error.h"
#include "fuzz_check.h"
#include "lists/top_tables.h"
#include "metrics/metrics_settings.h"
#include "settings/mervo_ini.h"
#include "testing/user_record_builder.h"
#include "web/board_json.h"
#include "web/html_text.h"
#include "web/web_page.h"
#include "web/web_settings.h"

namespace {

using mervo::fuzz::check;

bool isPlainValue(std::string_view value) {
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

void checkHistory(const mervo::HistorySettings& history) {
  for (std::size_t i = 1; i < history.periods.size(); ++i)
    check(history.periods[i - 1] < history.periods[i], "periods distinct and in order");
  check(history.keepDays >= 1 && history.keepDays <= mervo::kMostKeepDays, "keep_days within bounds");
}

void checkSettings(std::string_view bytes) {
  try {
    const mervo::MervoIni ini = mervo::parseMervoIni(bytes);
    for (const mervo::IniSetting& setting : ini.web) {
      check(isPlainValue(setting.value), "no control byte in a value");
      check(setting.line >= 1, "a setting has its line");
    }
    if (ini.history) checkHistory(*ini.history);
    const auto settings = mervo::parseWebSettings(ini.web);
    if (settings) {
      check(!settings->page.empty() && settings->page.back() != '/', "a page is a file");
      check(settings->json.empty() || settings->json.back() != '/', "a JSON file is a file");
    }
    const auto metrics = mervo::parseMetricsSettings(ini.metrics);
    if (metrics) {
      const std::string& file = metrics->file;
      const std::size_t name = file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1;
      check(file.size() > name + 5 && file.ends_with(".prom"), "a metrics file is a .prom file");
    }
  } catch (const mervo::RunError& error) {
    check(error.number() == mervo::kIllegalCall, "a bad mervo.ini is error 5");
    check(error.facts().words.find("mervo.ini") != std::string::npos, "the words name mervo.ini");
  }
}

// The first half as the title, the rest as a user's name.
void checkPage(std::string_view bytes) {
  mervo::WebSettings settings;
  settings.page = "top.html";
  settings.title = std::string(bytes.substr(0, bytes.size() / 2));
  const std::string_view name = bytes.substr(bytes.size() / 2, 35);
  const mervo::UserRecord record = mervo::userRecordOf({.name = std::string(name)});
  mervo::ListRunSetup setup;
  mervo::TopTables tables(1, mervo::kAllTimeLists);
  tables.offer(1, record, setup);
  const std::string page = mervo::webPageBytes(settings, {{}, &tables, mervo::BoardMoment{1798067405, 3600}});
  const auto body = page.find("<body>");
  check(body != std::string::npos, "a body");
  std::string text = page.substr(body);
  std::erase(text, '\n');
  check(mervo::isPlainUtf8(text), "the page is plain UTF-8");
  std::size_t tags = 0;
  for (char c : text) tags += c == '<';
  // Markup of the page alone: the same count for any name and title.
  static const std::size_t expected = [&] {
    mervo::WebSettings plain;
    plain.page = "top.html";
    plain.title = "t";
    mervo::TopTables named(1, mervo::kAllTimeLists);
    named.offer(1, mervo::userRecordOf({.name = "n"}), setup);
    std::string other = mervo::webPageBytes(plain, {{}, &named, mervo::BoardMoment{1798067405, 3600}});
    other = other.substr(other.find("<body>"));
    std::size_t count = 0;
    for (char c : other) count += c == '<';
    return count;
  }();
  check(tags == expected || name.empty(), "no markup from a name or the title");
}

// The quotes that open or close a JSON string: the file's structure.
std::size_t structuralQuotes(const std::string& json) {
  std::size_t quotes = 0;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '\\') {
      ++i;
    } else if (json[i] == '"') {
      ++quotes;
    }
  }
  return quotes;
}

void checkJson(std::string_view bytes) {
  mervo::WebSettings settings;
  settings.page = "top.html";
  settings.title = std::string(bytes.substr(0, bytes.size() / 2));
  const std::string name(bytes.substr(bytes.size() / 2, 35));
  mervo::ListRunSetup setup;
  mervo::TopTables tables(1, mervo::kAllTimeLists);
  tables.offer(1, mervo::userRecordOf({.name = name}), setup);
  std::string json = mervo::boardJsonBytes(settings, {{}, &tables, mervo::BoardMoment{1798067405, 3600}});
  std::erase(json, '\n');
  check(mervo::isPlainUtf8(json), "the JSON is plain UTF-8");
  static const std::size_t expected = [&] {
    mervo::WebSettings plain;
    plain.title = "t";
    mervo::TopTables named(1, mervo::kAllTimeLists);
    named.offer(1, mervo::userRecordOf({.name = "n"}), setup);
    return structuralQuotes(mervo::boardJsonBytes(plain, {{}, &named, mervo::BoardMoment{1798067405, 3600}}));
  }();
  check(structuralQuotes(json) == expected, "no JSON structure from a name or the title");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkSettings(bytes);
  checkPage(bytes);
  checkJson(bytes);
  return 0;
}
