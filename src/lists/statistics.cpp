#include "lists/statistics.h"

#include <algorithm>
#include <array>

#include "base/credits.h"
#include "text/text_format.h"

namespace mervo {

namespace {

// Rounded down, as the averages are; no users gives 0 rather than a
// division by zero, so that an empty user file still yields whole lists.
std::int64_t averageOf(std::int64_t total, std::int64_t count) {
  if (count <= 0) return 0;
  // Division cuts toward zero, so a negative total with a remainder goes one lower: -7 / 2 gives
  // -3 and becomes -4, while 7 / 2 stays 3.
  std::int64_t quotient = total / count;
  if (total % count != 0 && total < 0) --quotient;
  return quotient;
}

constexpr std::string_view kHeading = "--------------------- Statistics ---------------------";
constexpr std::string_view kRule = "------------------------------------------------------";
static_assert(kHeading.size() == 54 && kRule.size() == 54);

// The footer box: a frame of 78 columns around the MERVO logo, the product
// name and two credit lines. Each logo row starts in column 4.
constexpr std::size_t kBoxWidth = 78;
// Two leading blanks and the two bars make up the 4, which leaves 74.
constexpr std::size_t kInnerWidth = kBoxWidth - 4;  // between the two side bars
constexpr std::size_t kProductColumn = 37;
constexpr std::size_t kCreditColumn = 34;

constexpr std::array<std::string_view, 3> kLogo = {
    " \xDB\xDC \xDC\xDB\xBF\xDB\xDF\xDF\xDF\xBF\xDB\xDF\xDF\xDC\xBF\xDB   \xDB\xBF\xDB\xDF\xDF\xDB\xBF",
    " \xDB \xDF \xDB\xB3\xDB\xDF\xDF \xB3\xDB\xDF\xDF\xDC\xB3\xDF\xDC \xDC\xDF\xB3\xDB  \xDB\xB3",
    " \xDF   \xDF\xD9\xDF\xDF\xDF\xDF\xD9\xDF  \xDF\xD9  \xDF  \xD9\xDF\xDF\xDF\xDF\xD9",
};
// boxLine would cut a logo row longer than the space before its text: 33 characters before column
// 37, 30 before column 34. Being shorter than that, each row also keeps at least one blank after
// it.
static_assert(kLogo[0].size() < kProductColumn - 4 && kLogo[1].size() < kCreditColumn - 4 &&
              kLogo[2].size() < kCreditColumn - 4);

// One inner line of the box: `left` from column 4, `right` from `column`.
std::string boxLine(std::string_view left, std::size_t column, std::string_view right) {
  std::string inner(left);
  inner.resize(column - 4, ' ');
  inner.append(right);
  inner.resize(kInnerWidth, ' ');
  return "  \xB3" + inner + "\xB3";
}

std::array<std::string, 5> footerBox() {
  std::string edge(kInnerWidth, '\xC4');
  const auto credits = footerCredits();
  return {"  \xDA" + edge + "\xBF", boxLine(kLogo[0], kProductColumn, productAndVersion()),
          boxLine(kLogo[1], kCreditColumn, credits[0]), boxLine(kLogo[2], kCreditColumn, credits[1]),
          "  \xC0" + edge + "\xD9"};
}

// " Users", zone to 29, ": ", value: short labels skip one more zone.
void statLine(UserListWriter& writer, std::string_view label, std::int64_t value) {
  ZonedWriter& text = writer.text();
  text.putZoned(label);
  // The empty field moves a short label on to the stop that a longer one reaches by itself, so the
  // colons stay in one column.
  if (label.size() < static_cast<std::size_t>(kZoneWidth)) text.putZoned({});
  text.put(": ");
  text.endLine(numberText(value));
  writer.endOfLine();
}

// Makes the same two line-end calls as statLine, in the same order, so the writer is told of plain
// lines too.
void plainLine(UserListWriter& writer, std::string_view line) {
  writer.text().endLine(line);
  writer.endOfLine();
}

}  // namespace

void Statistics::accumulate(const UserRecord& record, const InclusionRule& rule) {
  if (!rule.counts(kStatisticsPair, record.accessLevel())) return;
  const Figures figures = record.figures();
  for (Figure figure : kFigures) totals_[figure] += figures[figure];
  accessSum_ += record.accessLevel();
  passwordLengthSum_ += record.passwordLength();
  if (figures[Figure::cps] > 0) ++cpsUsers_;
}

Statistics::Averages Statistics::averages(std::int64_t users) const {
  return {averageOf(totals_[Figure::calls], users),
          averageOf(totals_[Figure::ulFiles], users),
          averageOf(totals_[Figure::dlFiles], users),
          averageOf(totals_[Figure::ulKBytes], users),
          averageOf(totals_[Figure::dlKBytes], users),
          averageOf(accessSum_, users),
          averageOf(passwordLengthSum_, users),
          averageOf(totals_[Figure::messages], users),
          averageOf(totals_[Figure::cps], std::max<std::int64_t>(cpsUsers_, 1))};
}

void Statistics::finishUserList(UserListWriter& writer, std::int64_t users) const {
  Averages average = averages(users);
  plainLine(writer, {});
  plainLine(writer, kHeading);
  plainLine(writer, {});
  plainLine(writer, "Total Data:");
  statLine(writer, " Users", users);
  statLine(writer, " Calls", totals_[Figure::calls]);
  statLine(writer, " Files UpLoaded", totals_[Figure::ulFiles]);
  statLine(writer, " Files DownLoaded", totals_[Figure::dlFiles]);
  statLine(writer, " KBytes UpLoaded", totals_[Figure::ulKBytes]);
  statLine(writer, " KBytes DownLoaded", totals_[Figure::dlKBytes]);
  plainLine(writer, {});
  plainLine(writer, "Average Data per User:");
  statLine(writer, " Calls", average.calls);
  statLine(writer, " Files UpLoaded", average.ulFiles);
  statLine(writer, " Files DownLoaded", average.dlFiles);
  statLine(writer, " KBytes UpLoaded", average.ulKBytes);
  statLine(writer, " KBytes DownLoaded", average.dlKBytes);
  statLine(writer, " Access Level", average.access);
  statLine(writer, " Password Length", average.passwordLength);
  statLine(writer, " Messages Posted", average.messages);
  statLine(writer, " Average Cps", average.cps);
  plainLine(writer, {});
  plainLine(writer, kRule);
  plainLine(writer, {});
  for (const std::string& line : footerBox()) plainLine(writer, line);
  plainLine(writer, {});
  writer.close();
}

StatFigures Statistics::statFigures(std::int64_t users) const {
  Averages average = averages(users);
  return {users,
          totals_[Figure::calls],
          totals_[Figure::ulFiles],
          totals_[Figure::dlFiles],
          totals_[Figure::ulKBytes],
          totals_[Figure::dlKBytes],
          average.calls,
          average.ulFiles,
          average.dlFiles,
          average.ulKBytes,
          average.dlKBytes,
          average.access,
          average.passwordLength,
          average.messages,
          average.cps};
}

std::string Statistics::statFileText(std::int64_t users) const {
  std::string text;
  for (std::int64_t value : statFigures(users)) {
    text += numberText(value);
    text += kLineEnd;
  }
  return text;
}

}  // namespace mervo
