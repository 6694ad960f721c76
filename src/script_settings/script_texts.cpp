/*
 * Holds the help text for every setting of every list as a constant table, with no code of its
 * own. The editor shows one entry on row 20 while the settings pane has the keys, chosen by the
 * current list and the current setting. The editor tests compare several of these texts letter for
 * letter, odd spellings included, so a change of wording here has to be made there too.
 */
#include "script_settings/script_texts.h"

namespace mervo {

// The first index is the list in file order, topcall to toppost, and the second is the setting
// number less one: setting 5 of list 3 is [2][4]. Settings 7 and 8 have a placeholder where the
// list has no Data2. The kilobyte lists swap the two number columns: topdlf has files at 5 and 6,
// topdlkb at 7 and 8. A row with too few strings still compiles and ends in empty texts. The help
// area is 73 columns wide: the last two texts have 70 characters with `Msgs` and would have 74
// with `Messages`.
const std::array<std::array<std::string_view, kScriptSettingCount>, kScriptListCount> kScriptHelpTexts = {{
    // topcall
    {
        "Would You Like To Use Default Interface in `Top 10 Callers`?",
        "Name of The `Top 10 Callers` File (w/o extension!)",
        "`Y` Coordinate of First Symbol in First Row (1st Caller)",
        "`X` Coordinate of First Symbol in First Row (1st Caller)",
        "`Y` Coordinate of First Symbol in Calls Number (1st Caller)",
        "`X` Coordinate of First Symbol in Calls Number (1st Caller)",
        "<unchangable>",
        "<unchangable>",
        "Fore Color of The _First_ Caller and The Number of His Calls",
        "Back Color of The _First_ Caller and The Number of His Calls",
        "Fore Color of The Ordinary Caller (not 1st) and The Number of His Calls",
        "Back Color of The Ordinary Caller (not 1st) and The Number of His Calls",
    },
    // topcps
    {
        "Would You Like To Use Default Interface in `Top 10 CPS`?",
        "Name of The `Top 10 CPS` File (w/o extension!)",
        "`Y` Coordinate of First Symbol in First Row (1st User)",
        "`X` Coordinate of First Symbol in First Row (1st User)",
        "`Y` Coordinate of First Symbol in CPS Number (1st User)",
        "`X` Coordinate of First Symbol in CPS Number (1st User)",
        "<unchangable>",
        "<unchangable>",
        "Fore Color of The _Fastest_ User and His CPS",
        "Back Color of The _Fastest_ User and His CPS",
        "Fore Color of The Ordinary User (not 1st) and His CPS",
        "Back Color of The Ordinary User (not 1st) and His CPS",
    },
    // topdlf
    {
        "Would You Like To Use Default Interface in `Top 10 File DownLoaders`?",
        "Name of The `Top 10 Downloaders` File (w/o extension!)",
        "`Y` Coordinate of First Symbol in First Row (1st DownLoader)",
        "`X` Coordinate of First Symbol in First Row (1st DownLoader)",
        "`Y` Coordinate of First Symbol in Files Number (1st DownLoader)",
        "`X` Coordinate of First Symbol in Files Number (1st DownLoader)",
        "`Y` Coordinate of First Symbol in Kbytes Number (1st DownLoader)",
        "`X` Coordinate of First Symbol in Kbytes Number (1st DownLoader)",
        "Fore Color of The _First_ DownLoader",
        "Back Color of The _First_ DownLoader",
        "Fore Color of The Ordinary DownLoader (not 1st)",
        "Back Color of The Ordinary DownLoader (not 1st)",
    },
    // topulf
    {
        "Would You Like To Use Default Interface in `Top 10 File UpLoaders`?",
        "Name of The `Top 10 UpLoaders` File (w/o extension!)",
        "`Y` Coordinate of First Symbol in First Row (1st UpLoader)",
        "`X` Coordinate of First Symbol in First Row (1st UpLoader)",
        "`Y` Coordinate of First Symbol in Files Number (1st UpLoader)",
        "`X` Coordinate of First Symbol in Files Number (1st UpLoader)",
        "`Y` Coordinate of First Symbol in Kbytes Number (1st UpLoader)",
        "`X` Coordinate of First Symbol in Kbytes Number (1st UpLoader)",
        "Fore Color of The _First_ UpLoader",
        "Back Color of The _First_ UpLoader",
        "Fore Color of The Ordinary UpLoader (not 1st)",
        "Back Color of The Ordinary UpLoader (not 1st)",
    },
    // topdlkb
    {
        "Would You Like To Use Default Interface in `Top 10 Kb DownLoaders`?",
        "Name of The `Top 10 Downloaders` File (w/o extension!)",
        "`Y` Coordinate of First Symbol in First Row (1st DownLoader)",
        "`X` Coordinate of First Symbol in First Row (1st DownLoader)",
        "`Y` Coordinate of First Symbol in Kbytes Number (1st DownLoader)",
        "`X` Coordinate of First Symbol in Kbytes Number (1st DownLoader)",
        "`Y` Coordinate of First Symbol in Files Number (1st DownLoader)",
        "`X` Coordinate of First Symbol in Files Number (1st DownLoader)",
        "Fore Color of The _First_ DownLoader",
        "Back Color of The _First_ DownLoader",
        "Fore Color of The Ordinary DownLoader (not 1st)",
        "Back Color of The Ordinary DownLoader (not 1st)",
    },
    // topulkb
    {
        "Would You Like To Use Default Interface in `Top 10 Kb UpLoaders`?",
        "Name of The `Top 10 UpLoaders` File (w/o extension!)",
        "`Y` Coordinate of First Symbol in First Row (1st UpLoader)",
        "`X` Coordinate of First Symbol in First Row (1st UpLoader)",
        "`Y` Coordinate of First Symbol in Kbytes Number (1st UpLoader)",
        "`X` Coordinate of First Symbol in Kbytes Number (1st UpLoader)",
        "`Y` Coordinate of First Symbol in Files Number (1st UpLoader)",
        "`X` Coordinate of First Symbol in Files Number (1st UpLoader)",
        "Fore Color of The _First_ UpLoader",
        "Back Color of The _First_ UpLoader",
        "Fore Color of The Ordinary UpLoader (not 1st)",
        "Back Color of The Ordinary UpLoader (not 1st)",
    },
    // toppost
    {
        "Would You Like To Use Default Interface in `Top 10 Posters`?",
        "Name of The `Top 10 Posters` File (w/o extension!)",
        "`Y` Coordinate of First Symbol in First Row (1st Poster)",
        "`X` Coordinate of First Symbol in First Row (1st Poster)",
        "`Y` Coordinate of First Symbol in Messages Number (1st Poster)",
        "`X` Coordinate of First Symbol in Messages Number (1st Poster)",
        "<unchangable>",
        "<unchangable>",
        "Fore Color of The _First_ Poster and The Number of His Messages",
        "Back Color of The _First_ Poster and The Number of His Messages",
        "Fore Color of The Ordinary Poster (not 1st) and The Number of His Msgs",
        "Back Color of The Ordinary Poster (not 1st) and The Number of His Msgs",
    },
}};

}  // namespace mervo
