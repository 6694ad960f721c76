#pragma once
// The SETTRS mode: a full-screen editor for the seven script settings files.

#include "files/file_system.h"
#include "text/save_failure_notice.h"
#include "text/text_screen.h"

namespace mervo {

// Loads the seven files and makes sure they can be saved (a failure of
// either propagates before anything is drawn), lets the user browse and
// change them, and returns on Esc (nothing written) or F10 (all seven files
// saved) in the list pane. A save that fails keeps the editor open with the
// edits and shows `words` for it; Esc after it throws that failure. The
// screen is left as the editor last drew it. Returns whether the files were
// saved.
bool runScriptSettingsEditor(TextScreen& screen, FileSystem& fs, const SaveFailureWords& words = {});

}  // namespace mervo
