#include "script_settings/script_texts.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

// The list pane holds 16 characters between the blanks of a list row, and
// the help line 73 from column 5 to the box side.
TEST(ScriptTexts, FitTheirPlacesOnTheScreen) {
  for (int list = 0; list < kScriptListCount; ++list) {
    SCOPED_TRACE(kScriptLists[list].key);
    EXPECT_EQ(scriptListName(kScriptLists[list].list).size(), 16u);
    EXPECT_LE(scriptListTitle(kScriptLists[list].list).size(), 73u);
    for (std::string_view help : kScriptHelpTexts[list]) EXPECT_LE(help.size(), 73u) << help;
  }
}

TEST(ScriptTexts, SettingsWithoutALineSayTheyCannotBeChanged) {
  for (const auto& info : kScriptLists) {
    SCOPED_TRACE(info.key);
    for (int setting : {7, 8}) {
      EXPECT_EQ(scriptHelpText(info.list, setting) == "<unchangable>", !info.hasData2);
    }
  }
  EXPECT_EQ(scriptListName(TopListKey::topulkb), "Kb UpLoaders    ");
  EXPECT_EQ(scriptListTitle(TopListKey::topdlf), "Setup `Top 10 File DownLoaders` Script");
  EXPECT_EQ(scriptHelpText(TopListKey::topcps, 9), "Fore Color of The _Fastest_ User and His CPS");
  EXPECT_EQ(scriptHelpText(TopListKey::toppost, 12),
            "Back Color of The Ordinary Poster (not 1st) and The Number of His Msgs");
}

}  // namespace
}  // namespace mervo
