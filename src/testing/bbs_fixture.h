#pragma once
// An in-memory BBS for the tests of the list run, the editors and the whole
// program: a start directory that holds setup.dat (and mervo.ini and the
// script settings files when asked), and a Tornado directory that holds
// users.tor and the mervo folder. Every name the program gives is written
// in the name case asked for, as a DOS machine may have left it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/memory_file_system.h"
#include "testing/user_record_builder.h"

namespace mervo {

enum class NameCase { lower, upper, mixed };

// `name` ("topcall.lst") in that case: "TOPCALL.LST", or "TopCall.Lst" mixed.
std::string inNameCase(std::string name, NameCase nameCase);

class BbsFixture {
 public:
  static constexpr int kSetupLines = 19;

  // /start with setup.dat naming /bbs (SysOp 255, CoSysOp 200, every flag
  // on), /bbs with an empty mervo folder and no users.tor.
  BbsFixture();

  BbsFixture& startIn(std::string directory);
  // The Tornado directory, and line 1 of setup.dat with it.
  BbsFixture& tornadoAt(std::string directory);
  // Line `number` (1 to 19) of setup.dat.
  BbsFixture& setupLine(int number, std::string text);
  // Lines 4 to 19, the sixteen flags, one character each.
  BbsFixture& setupFlags(std::string_view flags);
  BbsFixture& setupLineEnd(std::string lineEnd);
  // setup.dat exactly as given, a broken one say, in place of the lines.
  BbsFixture& setupBytes(std::string bytes);
  BbsFixture& withoutSetupDat();
  BbsFixture& usersTor(std::string bytes);
  BbsFixture& users(const std::vector<UserFields>& users);
  BbsFixture& withoutMervoFolder();
  // A file of the start directory (a script settings file, say).
  BbsFixture& startFile(std::string name, std::string bytes);
  // The seven script settings files in the start directory, each with the
  // lines it needs, all "1".
  BbsFixture& scriptSettingsFiles();
  BbsFixture& mervoIni(std::string text);
  // A file below the Tornado directory, "mervo/users.lst" say.
  BbsFixture& tornadoFile(std::string relativePath, std::string bytes);
  BbsFixture& names(NameCase nameCase);

  // The bytes of setup.dat as set.
  std::string setupText() const;
  // The tree, with the start directory as the current one.
  MemoryFileSystem build() const;
  // The same into an existing file system.
  void buildInto(MemoryFileSystem& fs) const;

 private:
  std::string named(std::string_view relativePath) const;

  std::string start_ = "/start";
  std::string tornado_ = "/bbs";
  std::array<std::string, kSetupLines> setup_;
  std::string lineEnd_ = "\r\n";
  std::optional<std::string> setupBytes_;
  bool setupDat_ = true;
  bool usersTor_ = false;
  std::string users_;
  bool mervoFolder_ = true;
  std::vector<std::pair<std::string, std::string>> startFiles_;
  std::vector<std::pair<std::string, std::string>> tornadoFiles_;
  NameCase case_ = NameCase::lower;
};

}  // namespace mervo
