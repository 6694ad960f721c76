#include "testing/bbs_fixture.h"

#include <stdexcept>

#include "base/ascii.h"
#include "script_settings/script_settings.h"

namespace mervo {
namespace {

// Avoids a double slash when the directory is the root: "/" and "a" give "/a", "/bbs" and "a" give
// "/bbs/a".
std::string inside(const std::string& directory, const std::string& name) {
  return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

}  // namespace

// Letters are only ever raised, so `name` must come in lower case for the lower and mixed results
// to hold.
std::string inNameCase(std::string name, NameCase nameCase) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    // In "topcall.lst" this picks index 0, index 3 where "call" begins, and index 8 after the dot:
    // "TopCall.Lst".
    const bool first = i == 0 || name[i - 1] == '.' || name.compare(i, 4, "call") == 0;
    if (nameCase == NameCase::upper || (nameCase == NameCase::mixed && first)) name[i] = upperAscii(name[i]);
  }
  return name;
}

BbsFixture::BbsFixture() {
  setup_[0] = tornado_;
  setup_[1] = "255";
  setup_[2] = "200";
  for (int line = 4; line <= kSetupLines; ++line) setup_[static_cast<std::size_t>(line - 1)] = "1";
}

BbsFixture& BbsFixture::startIn(std::string directory) {
  start_ = std::move(directory);
  return *this;
}

BbsFixture& BbsFixture::tornadoAt(std::string directory) {
  tornado_ = std::move(directory);
  // Replaces whatever setupLine(1, ...) stored before; called after this, setupLine can make
  // setup.dat name another directory than the one built.
  setup_[0] = tornado_;
  return *this;
}

BbsFixture& BbsFixture::setupLine(int number, std::string text) {
  if (number < 1 || number > kSetupLines) throw std::out_of_range("setup.dat has 19 lines");
  setup_[static_cast<std::size_t>(number - 1)] = std::move(text);
  return *this;
}

BbsFixture& BbsFixture::setupFlags(std::string_view flags) {
  if (flags.size() != kSetupLines - 3) throw std::out_of_range("setup.dat has 16 flags");
  for (std::size_t i = 0; i < flags.size(); ++i) setup_[i + 3] = std::string(1, flags[i]);
  return *this;
}

BbsFixture& BbsFixture::setupLineEnd(std::string lineEnd) {
  lineEnd_ = std::move(lineEnd);
  return *this;
}

BbsFixture& BbsFixture::setupBytes(std::string bytes) {
  setupBytes_ = std::move(bytes);
  return *this;
}

BbsFixture& BbsFixture::withoutSetupDat() {
  setupDat_ = false;
  return *this;
}

BbsFixture& BbsFixture::usersTor(std::string bytes) {
  // Kept apart from the bytes, so that an empty users.tor can be asked for and differs from none.
  usersTor_ = true;
  users_ = std::move(bytes);
  return *this;
}

BbsFixture& BbsFixture::users(const std::vector<UserFields>& users) {
  return usersTor(userFileBytes(users));
}

BbsFixture& BbsFixture::withoutMervoFolder() {
  mervoFolder_ = false;
  return *this;
}

BbsFixture& BbsFixture::startFile(std::string name, std::string bytes) {
  startFiles_.emplace_back(std::move(name), std::move(bytes));
  return *this;
}

BbsFixture& BbsFixture::scriptSettingsFiles() {
  for (const auto& info : kScriptLists) {
    std::string bytes;
    for (int line = 0; line < (info.hasData2 ? 12 : 10); ++line) bytes += "1\r\n";
    startFile(std::string(info.fileName), bytes);
  }
  return *this;
}

BbsFixture& BbsFixture::mervoIni(std::string text) {
  return startFile("mervo.ini", std::move(text));
}

BbsFixture& BbsFixture::tornadoFile(std::string relativePath, std::string bytes) {
  tornadoFiles_.emplace_back(std::move(relativePath), std::move(bytes));
  return *this;
}

BbsFixture& BbsFixture::names(NameCase nameCase) {
  case_ = nameCase;
  return *this;
}

std::string BbsFixture::setupText() const {
  // Bytes given whole win over the lines, the flags and the line end, whichever was set last.
  if (setupBytes_) return *setupBytes_;
  std::string text;
  for (const std::string& line : setup_) text += line + lineEnd_;
  return text;
}

MemoryFileSystem BbsFixture::build() const {
  MemoryFileSystem fs;
  buildInto(fs);
  return fs;
}

void BbsFixture::buildInto(MemoryFileSystem& fs) const {
  // Added even if no file goes into it, so that the change of directory at the end has a target.
  fs.addDirectory(start_);
  if (setupDat_) fs.addFile(inside(start_, named("setup.dat")), setupText());
  for (const auto& [name, bytes] : startFiles_) fs.addFile(inside(start_, named(name)), bytes);
  if (usersTor_) fs.addFile(inside(tornado_, named("users.tor")), users_);
  if (mervoFolder_) fs.addDirectory(inside(tornado_, named("mervo")));
  for (const auto& [path, bytes] : tornadoFiles_) fs.addFile(inside(tornado_, named(path)), bytes);
  fs.changeDirectory(start_);
}

// Each part of the path in the name case.
std::string BbsFixture::named(std::string_view relativePath) const {
  std::string path;
  std::size_t begin = 0;
  while (true) {
    const std::size_t slash = relativePath.find('/', begin);
    // Each part is cased by itself, so "mervo/topcall.lst" becomes "Mervo/TopCall.Lst" when mixed.
    // For the last part the length is npos less `begin`, which substr cuts to what is left.
    path += inNameCase(std::string(relativePath.substr(begin, slash - begin)), case_);
    if (slash == std::string_view::npos) return path;
    path += '/';
    begin = slash + 1;
  }
}

}  // namespace mervo
