#pragma once
// Splitting file names into directory and name, as the output files need
// to place their temporary file beside the target.

#include <string>

namespace mervo {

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
