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

// "mervo/topcall.lst" and so on: the all-time list's file.
std::string topListPath(TopListKey key);
// A period's list beside the all-time one, its stem followed by the
// period's letter: "mervo/topcallw.lst". The stem stays within the 8
// characters of a display script's "File To Show".
std::string periodListPath(TopListKey key, char periodLetter);

// The whole file of a ranked table: per entry its name line, its primary
// value line and, for three-column lists, its secondary value line, each
// ended by CR LF. An empty row gives empty lines; no entry gives no bytes.
std::string topListBytes(const TopList& list);

// Writes the file of `list` for `path`; it is prepared and takes its place
// once committed.
std::unique_ptr<OutputFile> writeTopList(const TopList& list, const std::string& path, FileSystem& fs);

// Writes the seven all-time files in kWriteOrder and hands them back in
// that order for the caller to commit together with its other files, which
// prepares them all at once. A failure leaves every
// list as it was.
std::vector<std::unique_ptr<OutputFile>> writeTopLists(const TopTables& tables, FileSystem& fs);

}  // namespace mervo
