/*
 * Checks how arguments become the command text and what that text selects. Some cases hand a
 * finished text straight to the selectors, others go through commandOf, which builds it as the
 * program would.
 */
#include "run/command_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace mervo {
namespace {

std::string commandOf(std::vector<const char*> args) {
  // The program name fills argv[0], which readCommandText skips. The vector is taken by value so
  // that it can be inserted here.
  args.insert(args.begin(), "mervo");
  return readCommandText(static_cast<int>(args.size()), args.data());
}

TEST(CommandText, JoinsTrimsLeadingBlanksAndFoldsCase) {
  EXPECT_EQ(commandOf({}), "");
  // Only leading blanks go; the trailing ones stay, and commandOption has to ignore them itself.
  EXPECT_EQ(commandOf({"  Do  "}), "DO  ");
  EXPECT_EQ(commandOf({"setup", "do"}), "SETUP DO");
  // Two empty arguments still add their joining blanks, giving "  x", and these are then removed
  // as leading blanks.
  EXPECT_EQ(commandOf({"", "", "x"}), "X");
  EXPECT_EQ(commandOf({"\x84z"}), "\x84Z");  // code page letters stay as they are
  EXPECT_EQ(commandOf({"do\rsetup"}), "DO");
  // The temporary string lives until the end of the full expression, so its pointer is valid
  // throughout the call.
  EXPECT_EQ(commandOf({std::string(200, 'a').c_str()}), std::string(127, 'A'));
}

TEST(CommandText, SelectsTheModeInTheOrderOfTheTests) {
  struct Case {
    const char* text;
    RunMode mode;
  } cases[] = {
      {"", RunMode::Usage},
      {"   ", RunMode::Usage},
      {"HELP", RunMode::Usage},
      {"DO", RunMode::ListRun},
      {"/DO", RunMode::ListRun},
      {"DOS", RunMode::ListRun},
      {"UNDO", RunMode::ListRun},
      {"SETUP DO", RunMode::SetupEditor},
      {"/SETUP", RunMode::SetupEditor},
      {"XSETUPX", RunMode::SetupEditor},
      {"SETTRS", RunMode::ScriptEditor},
      {"SETTRS DO", RunMode::ScriptEditor},
      {"DO SETUP", RunMode::SetupEditor},
      {"SETUPSETTRS", RunMode::SetupEditor},
      {"D O", RunMode::Usage},
  };
  // The order of the tests decides, not the order in the text: "DO SETUP" opens the setup editor.
  // Words are found inside others too, so "UNDO" is a list run, while the blank in "D O" breaks
  // the word.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(selectRunMode(c.text), c.mode);
  }
}

TEST(CommandText, OnlyTheWholeTextIsAnOption) {
  struct Case {
    std::vector<const char*> args;
    CommandOption option;
  } cases[] = {
      {{"--help"}, CommandOption::Help},
      {{"-h"}, CommandOption::Help},
      {{"--HELP  "}, CommandOption::Help},
      {{"--version"}, CommandOption::Version},
      {{"-V"}, CommandOption::Version},
      {{"-v"}, CommandOption::Version},
      {{}, CommandOption::None},
      {{"help"}, CommandOption::None},
      {{"-h", "DO"}, CommandOption::None},
      {{"--helpme"}, CommandOption::None},
      {{"--versions"}, CommandOption::None},
  };
  for (const auto& c : cases) {
    // Going through commandOf folds "-v" to "-V" and joins "-h" and "DO" into "-H DO", which
    // equals no option.
    const std::string text = commandOf(c.args);
    SCOPED_TRACE(text);
    EXPECT_EQ(commandOption(text), c.option);
  }
  // None of them holds a command word: without the option they would show
  // the usage screen, and "-h DO" stays a list run.
  for (const char* text : {"--HELP", "-H", "--VERSION", "-V"}) EXPECT_EQ(selectRunMode(text), RunMode::Usage);
  EXPECT_EQ(selectRunMode("-H DO"), RunMode::ListRun);
}

// selectRunMode itself tells case apart, so lower-case words work only after readCommandText has
// folded them.
TEST(CommandText, LowerCaseWordsSelectThroughTheFolding) {
  EXPECT_EQ(selectRunMode(commandOf({"dos"})), RunMode::ListRun);
  EXPECT_EQ(selectRunMode(commandOf({"settrs"})), RunMode::ScriptEditor);
  EXPECT_EQ(selectRunMode(commandOf({"help"})), RunMode::Usage);
}

}  // namespace
}  // namespace mervo
