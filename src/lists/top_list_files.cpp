/*
 * Turns ranked tables into the bytes and paths of their list files and passes them to prepareFile.
 * The prepared files go back to the caller uncommitted, so that it decides when they take their
 * places.
 */
#include "lists/top_list_files.h"

#include "files/file_paths.h"
#include "text/text_format.h"

namespace mervo {

std::string topListPath(TopListKey key, std::string_view directory) {
  return joinPath(std::string(directory), std::string(topListFacts(key).stem) + ".lst");
}

std::string periodListFolder(std::string_view period) {
  return joinPath(std::string(kListDirectory), std::string(period));
}

std::string periodListPath(std::string_view period, TopListKey key) {
  return topListPath(key, periodListFolder(period));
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
  return prepareFile(fs, path, topListBytes(list));
}

std::vector<std::unique_ptr<OutputFile>> writeTopLists(const TopTables& tables, FileSystem& fs,
                                                       std::string_view directory) {
  std::vector<std::unique_ptr<OutputFile>> files;
  for (TopListKey key : kWriteOrder) {
    // If one file fails, the exception destroys those already in `files` before anyone could
    // commit them.
    files.push_back(writeTopList(tables.list(key), topListPath(key, directory), fs));
  }
  return files;
}

}  // namespace mervo
