#pragma once
// A board scanned as the list run scans it, for the tests of the web page
// and of its JSON copy: the statistics, the top tables and the facts the
// page is made from.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lists/statistics.h"
#include "lists/top_tables.h"
#include "testing/top_records.h"
#include "web/web_page.h"
#include "web/web_settings.h"

namespace mervo::web_test {

class WebBoardTest : public ::testing::Test {
 protected:
  void scan(const std::vector<UserRecord>& records) {
    tables = std::make_unique<TopTables>(static_cast<std::int64_t>(records.size()), kAllTimeLists);
    std::int64_t i = 0;
    for (const UserRecord& record : records) {
      statistics.accumulate(record, setup);
      tables->offer(++i, record, setup);
    }
    // 2026-12-24T00:10:05+01:00
    facts = WebPageFacts{statistics.statFigures(i), tables.get(), BoardMoment{1798067405, 3600}};
  }

  ListRunSetup setup = top_test::everyoneCounted();
  WebSettings settings;
  Statistics statistics;
  std::unique_ptr<TopTables> tables;
  WebPageFacts facts;
};

// Four callers that test the edges (a SysOp, code page letters, no name, a
// control byte and negative figures) and `others` ordinary ones, each of
// whom downloaded `dlFiles` files.
inline std::vector<UserRecord> sampleBoard(int others, std::int32_t dlFiles = 0) {
  using top_test::makeRecord;
  std::vector<UserRecord> records = {
      makeRecord("Jonas Petraitis",
                 {{Figure::calls, 1543},
                  {Figure::ulFiles, 412},
                  {Figure::dlFiles, 97},
                  {Figure::messages, 2210},
                  {Figure::cps, 3400}},
                 255),
      makeRecord(
          "Ruta \x8E\x94\x81",
          {{Figure::calls, 877}, {Figure::dlFiles, 260}, {Figure::dlKBytes, 133120}, {Figure::cps, 2900}},
          200),
      makeRecord("", {{Figure::calls, 3}}),
      makeRecord("Broken\x01Record",
                 {{Figure::calls, -5}, {Figure::ulFiles, 7}, {Figure::messages, -3}, {Figure::cps, -100}},
                 0xFFFF),
  };
  for (int i = 0; i < others; ++i) {
    records.push_back(makeRecord("User " + std::to_string(i), {{Figure::calls, 40 + 17 * (i % 5)},
                                                               {Figure::ulFiles, i % 3},
                                                               {Figure::dlFiles, dlFiles},
                                                               {Figure::ulKBytes, 347 * (i % 4)},
                                                               {Figure::dlKBytes, 512 * (i % 6)},
                                                               {Figure::messages, 5 * i},
                                                               {Figure::cps, 1200 + 50 * i}}));
  }
  return records;
}

}  // namespace mervo::web_test
