#pragma once
// Names as DOS finds them: without regard to the case of the ASCII letters.
// The BBS's directory often comes from DOS, DOSBox or dosemu, where
// "TOPCALL.LST" and "topcall.lst" are one file; on Linux they can be two,
// and then nobody can say which of them the BBS reads.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mervo {

// True when `a` and `b` differ at most in the case of ASCII letters.
bool sameDosName(std::string_view a, std::string_view b);

// The entry of `entries` that is `wanted` to DOS, under its own spelling;
// nothing when there is none. Two or more such entries (the exact spelling
// among them or not) are RunError 75, whose words name every spelling as a
// path in `directoryShown` ("" for no directory part).
std::optional<std::string> findDosName(const std::vector<std::string>& entries, std::string_view wanted,
                                       const std::string& directoryShown);

// The spelling for a new file `name` (the program's own, lower-case name)
// in the directory named `directoryName` holding `entries`: upper case in a
// directory named in upper case, as given in one named in lower case. A
// directory named in mixed case (or not known) follows its entries: upper
// case when every entry with a letter in it is named in upper case.
std::string newFileSpelling(std::string_view name, std::string_view directoryName,
                            const std::vector<std::string>& entries);

}  // namespace mervo
