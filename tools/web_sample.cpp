// Writes the web page and its JSON copy of a board with a history, made up
// (three periods, every kind of movement, hostile names, a month of calls
// with estimated days and days before the history, quiet callers and
// records), for the browser test and for a look at the page:
//
//   web_sample DIR                DIR/history.html, DIR/history.json

#include <fstream>
#include <iostream>
#include <string>

#include "testing/history_view.h"
#include "web/board_json.h"
#include "web/web_page.h"
#include "web/web_settings.h"

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: web_sample DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  mervo::WebSettings settings;
  settings.title = "Pelvane BBS <demo>";
  const auto tables = mervo::history_test::sampleTables();
  const mervo::BoardHistoryView view = mervo::history_test::sampleHistoryView(*tables);
  mervo::WebPageFacts facts{{18, 4113, 431, 632, 9001, 140000, 228, 23, 35, 500, 7777, 27, 6, 122, 1876},
                            tables.get(),
                            mervo::history_test::kSampleMadeAt,
                            &view};
  if (!writeFile(dir + "/history.html", mervo::webPageBytes(settings, facts)) ||
      !writeFile(dir + "/history.json", mervo::boardJsonBytes(settings, facts))) {
    std::cerr << "web_sample: cannot write into " << dir << "\n";
    return 1;
  }
  return 0;
}
