#include "lists/top_list_files.h"

#include <algorithm>

#include "files/file_paths.h"
#include "text/text_format.h"

namespace mervo {

namespace {

// A display script shows a file named in at most 8 characters, extension
// left out: a period's letter must fit behind every stem.
constexpr std::size_t kShownNameLength = 8;
static_assert(std::ranges::all_of(kTopLists, [](const TopListFacts& list) {
  return list.stem.size() < kShownNameLength;
}));

std::string listPath(const std::string& stem) {
  return joinPath(std::string(kListDirectory), stem + ".lst");
}

}  // namespace

std::string topListPath(TopListKey key) {
  return listPath(std::string(topListFacts(key).stem));
}

std::string periodListPath(TopListKey key, char periodLetter) {
  return listPath(std::string(topListFacts(key).stem) + periodLetter);
}

std::string topListBytes(const TopList& list) {
  std::string bytes;
  for (const TopRow& row : list.topRows()) {
    bytes.append(row.name).append(kLineEnd);
    bytes.append(row.primary).append(kLineEnd);
    // The column count comes from the table, not from the row, so an empty row of a three-column
    // list still gets its third line.
    if (list.threeColumns()) bytes.append(row.secondary).append(kLineEnd);
  }
  return bytes;
}

std::unique_ptr<OutputFile> writeTopList(const TopList& list, const std::string& path, FileSystem& fs) {
  return writtenFile(fs, path, topListBytes(list));
}

std::vector<std::unique_ptr<OutputFile>> writeTopLists(const TopTables& tables, FileSystem& fs) {
  std::vector<std::unique_ptr<OutputFile>> files;
  for (TopListKey key : kWriteOrder) files.push_back(writeTopList(tables.list(key), topListPath(key), fs));
  return files;
}

}  // namespace mervo
