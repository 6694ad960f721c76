#pragma once
// What the system tells of a path that a failure met: owner, permission
// bits, the running user's access, and a link on its way that loops or
// dangles. For the words after a failure only: it never fails.

#include <string>

#include "base/path_access.h"

namespace mervo {

// `path` as an absolute path; a part that cannot be looked at is left as
// the default of PathAccess says.
PathAccess pathAccessOf(const std::string& path);

}  // namespace mervo
