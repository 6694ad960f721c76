#pragma once
// The nine list files of a list run, in the mervo directory of the Tornado
// directory: the user list, the statistics and the seven top-10 lists.

#include <array>
#include <string>
#include <string_view>

namespace mervo {

// The lists' directory in the Tornado directory.
inline constexpr std::string_view kListDirectory = "mervo";
inline constexpr const char* kUserListPath = "mervo/users.lst";
inline constexpr const char* kStatFilePath = "mervo/stat.lst";
inline constexpr std::size_t kListFileCount = 9;

// The nine paths: the user list, the statistics, then the top-10 lists in
// the order they are written.
std::array<std::string, kListFileCount> listFilePaths();

}  // namespace mervo
