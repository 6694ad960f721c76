#pragma once
// Paths, split, joined and tidied in one place, on std::filesystem::path's
// lexical operations: nothing here looks at a disk, so ".." is folded only
// where no link can be behind it (normalPath).

#include <string>
#include <string_view>
#include <vector>

namespace mervo {

bool isAbsolutePath(std::string_view path);

// `name` in `directory`: `name` itself when it is absolute or `directory` is
// "" (the current directory).
std::string joinPath(const std::string& directory, const std::string& name);

// `path` without "." parts and repeated or trailing slashes; ".." stays (a
// link may be behind the part before it). "" stays "", a path of only "."
// parts is ".".
std::string tidyPath(const std::string& path);

// An absolute `path` with ".." folded too ("/a/x/../b" is "/a/b", "/.." is
// "/"): for a tree that has no links.
std::string normalPath(const std::string& path);

// `path` as a whole path: after `directory` when it is relative, tidied.
std::string fullPath(const std::string& directory, const std::string& path);

// The names `path` goes through, the root and empty parts left out; "."
// and ".." stay.
std::vector<std::string> pathParts(const std::string& path);

// Whether `path` is `directory` or lies under it, part by part ("/srv" holds
// "/srv/tornado", not "/srvx"); both tidied first.
bool pathIsWithin(const std::string& path, const std::string& directory);

// The directory that holds `path`: "." for a bare name, "/" for a name in
// the root. Trailing slashes are ignored.
std::string parentDirectory(const std::string& path);

// The last component of `path`, trailing slashes ignored.
std::string baseName(const std::string& path);

// `target` as reached from the directory of the link `link`: a relative
// link target is relative to the link's directory.
std::string linkTargetPath(const std::string& link, const std::string& target);

// A mkstemp template for a hidden temporary file beside `path`, e.g.
// "dir/.users.lst.XXXXXX". Long names are cut so the template stays a
// legal file name.
std::string temporaryTemplate(const std::string& path);

// Whether `entry`, a name in the directory of `path`, is one of the hidden
// names the program gives beside `path`: the template of temporaryTemplate,
// its name part in any case of the ASCII letters (as DOS finds names), with
// its six X's letters or digits. Nothing else is ever removed as left over
// by a run that died.
bool isHiddenNameOf(const std::string& entry, const std::string& path);

}  // namespace mervo
