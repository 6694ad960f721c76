#pragma once
// The seven top-10 list files in the mervo directory, read by the BBS's
// display scripts: entries of two or three lines, nothing else.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/top_lists.h"
#include "files/file_system.h"
#include "lists/list_files.h"
#include "lists/top_list.h"
#include "lists/top_tables.h"

namespace mervo {

// "mervo/topcall.lst" and so on: the list's file in `directory`.
std::string topListPath(TopListKey key, std::string_view directory = kListDirectory);
// The folder of a period's lists: "mervo/week".
std::string periodListFolder(std::string_view period);
// A period's list in the period's folder: "mervo/week/topcall.lst".
std::string periodListPath(std::string_view period, TopListKey key);

// The whole file of a ranked table: per entry its name line, its primary
// value line and, for three-column lists, its secondary value line, each
// ended by CR LF. An empty row gives empty lines; no entry gives no bytes.
std::string topListBytes(const TopList& list);

// Writes the file of `list` for `path` and prepares it; it takes its place
// once committed.
std::unique_ptr<OutputFile> writeTopList(const TopList& list, const std::string& path, FileSystem& fs);

// Writes and prepares the seven files in `directory` in kWriteOrder, each
// closed before the next is created, and hands them back in that order for
// the caller to commit together with its other files. A failure leaves
// every list as it was.
std::vector<std::unique_ptr<OutputFile>> writeTopLists(const TopTables& tables, FileSystem& fs,
                                                       std::string_view directory = kListDirectory);

}  // namespace mervo
