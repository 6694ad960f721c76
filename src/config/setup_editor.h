#pragma once
// The full-screen editor of setup.dat behind the command word SETUP.

#include <array>
#include <string_view>

#include "files/file_system.h"
#include "text/path_text.h"
#include "text/save_failure_notice.h"
#include "text/text_screen.h"

namespace mervo {

// The help line of each row: [0] for the path row, [1] and [2] for the
// access levels, [3] to [10] for the flag rows 9 to 16.
extern const std::array<std::string_view, 11> setupHelpTexts;

// Loads setup.dat and makes sure it can be saved (a RunError of either
// propagates before anything is drawn), shows the form and runs the key
// loop: F10 saves setup.dat whole and returns, Esc returns without writing
// anything. A save that fails keeps the form open with the edits and shows
// `words` for it; Esc after it throws that failure. The screen is left as
// it stands. Returns whether setup.dat was saved. `pathEncoding` is how
// the file system names its files: the path is stored in it as typed, and
// shown from it.
bool runSetupEditor(TextScreen& screen, FileSystem& fs, const SaveFailureWords& words = {},
                    PathEncoding pathEncoding = PathEncoding::Bytes);

}  // namespace mervo
