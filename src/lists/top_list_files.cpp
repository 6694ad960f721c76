#include "lists/top_list_files.h"

#include <stdexcept>

#include "text/text_format.h"

namespace mervo {

std::string topListPath(PairKey key) {
  switch (key) {
    case PairKey::topcall:
      return "mervo/topcall.lst";
    case PairKey::topcps:
      return "mervo/topcps.lst";
    case PairKey::topdlf:
      return "mervo/topdlf.lst";
    case PairKey::topdlkb:
      return "mervo/topdlkb.lst";
    case PairKey::toppost:
      return "mervo/toppost.lst";
    case PairKey::topulf:
      return "mervo/topulf.lst";
    case PairKey::topulkb:
      return "mervo/topulkb.lst";
    case PairKey::allbbs:
      break;
  }
  throw std::invalid_argument("not a top-10 list");
}

namespace {

constexpr std::string_view kListFolder = "mervo/";
constexpr std::string_view kListExtension = ".lst";

}  // namespace

std::string topListName(PairKey key) {
  const std::string path = topListPath(key);
  return path.substr(kListFolder.size(), path.size() - kListFolder.size() - kListExtension.size());
}

std::string periodListFolder(std::string_view period) {
  return std::string(kListFolder).append(period);
}

std::string periodListPath(std::string_view period, PairKey key) {
  return periodListFolder(period) + "/" + topListName(key) + std::string(kListExtension);
}

std::string topListBytes(const TopList& list) {
  std::string bytes;
  for (const TopRow& row : list.topRows()) {
    bytes.append(row.name).append(kLineEnd);
    bytes.append(row.primary).append(kLineEnd);
    if (list.threeColumns()) bytes.append(row.secondary).append(kLineEnd);
  }
  return bytes;
}

std::unique_ptr<OutputFile> writeTopList(const TopList& list, const std::string& path, FileSystem& fs) {
  return prepareFile(fs, path, topListBytes(list));
}

std::vector<std::unique_ptr<OutputFile>> writeTopLists(const TopTables& tables, FileSystem& fs) {
  std::vector<std::unique_ptr<OutputFile>> files;
  for (PairKey key : kTopListOrder) files.push_back(writeTopList(tables.list(key), topListPath(key), fs));
  return files;
}

}  // namespace mervo
