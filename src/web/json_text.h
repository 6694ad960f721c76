#pragma once
// Text for a JSON file.

#include <string>
#include <string_view>

namespace mervo {

// `text` as a JSON string, quotes included: quote and backslash escaped,
// control characters (C0, DEL, C1) as \u escapes, and a byte that is not
// valid UTF-8 as U+FFFD, so that the file is always valid UTF-8 JSON.
std::string jsonString(std::string_view text);

}  // namespace mervo
