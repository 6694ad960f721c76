#pragma once
// The seven top-10 list files in the mervo directory, read by the BBS's
// display scripts: entries of two or three lines, nothing else.

#include <string>

#include "config/setup_config.h"
#include "lists/top_list.h"
#include "lists/top_tables.h"
#include "platform/file_system.h"

namespace mervo {

// "mervo/topcall.lst" and so on; std::invalid_argument for `allbbs`.
std::string topListPath(PairKey key);

// The whole file of a ranked table: per entry its name line, its primary
// value line and, for three-column lists, its secondary value line, each
// ended by CR LF. An empty row gives empty lines; no entry gives no bytes.
std::string topListBytes(const TopList& list);

// Replaces `path` with the file of `list`, atomically.
void writeTopList(const TopList& list, const std::string& path, FileSystem& fs);

// Writes the seven files in kTopListOrder, each complete before the next
// is begun; a failure leaves the later files untouched.
void writeTopLists(const TopTables& tables, FileSystem& fs);

}  // namespace mervo
