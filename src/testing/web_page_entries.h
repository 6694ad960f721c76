#pragma once
// Reads the entries back out of a web page and out of a list file, so that
// tests can hold the two side by side.

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "testing/run_error_checks.h"
#include "web/code_page.h"
#include "web/html_text.h"

namespace mervo::web_test {

using mervo::failureOf;

// One entry as the list file has it: name, primary value and, for the
// three-column lists, secondary value; the page's names in the page's form.
using Entry = std::vector<std::string>;

// The entries of the list section `id` on `page` ("topcall" for all time,
// "week-topcall" for a period), numbers without their group separators.
inline std::vector<Entry> pageEntries(const std::string& page, const std::string& id) {
  const auto start = page.find("\" id=\"" + id + "\">\n<h2>");
  if (start == std::string::npos) return {{"no section " + id}};
  const std::string section = page.substr(start, page.find("</section>", start) - start);
  static const std::regex row(
      "<tr[^>]*><td class=\"rank\">[0-9]+</td>(?:<td class=\"mv\">(?:<[^>]*>|[^<])*?</td>)?<td "
      "class=\"name\" "
      "style=\"--w:[0-9.]+%\">([^<]*)</td>"
      "<td class=\"num\">([-0-9,]*)</td>(?:<td class=\"num\">([-0-9,]*)</td>)?</tr>");
  std::vector<Entry> entries;
  for (std::sregex_iterator it(section.begin(), section.end(), row), end; it != end; ++it) {
    Entry entry;
    for (std::size_t group = 1; group <= 3; ++group) {
      if (!(*it)[group].matched) continue;
      std::string text = (*it)[group].str();
      if (group > 1) std::erase(text, ',');
      entry.push_back(text);
    }
    entries.push_back(entry);
  }
  return entries;
}

// The rows of a list file (lines ended by CR LF) as it has them: the name
// line, then the figure lines.
inline std::vector<Entry> listFileRows(const std::string& bytes, bool threeColumns) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    // A last line without its CR LF is a line too, and the end.
    if (end == std::string::npos) break;
    at = end + 2;
  }
  const std::size_t size = threeColumns ? 3 : 2;
  std::vector<Entry> rows;
  for (std::size_t i = 0; i + size <= lines.size(); i += size) {
    rows.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                      lines.begin() + static_cast<std::ptrdiff_t>(i + size));
  }
  return rows;
}

// The entries of a list file, names as the page must show them.
inline std::vector<Entry> fileEntries(const std::string& bytes, bool threeColumns, const CodePage& codePage) {
  std::vector<Entry> entries = listFileRows(bytes, threeColumns);
  for (Entry& entry : entries) entry[0] = escapeHtml(codePage.toUtf8(entry[0]));
  return entries;
}

}  // namespace mervo::web_test
