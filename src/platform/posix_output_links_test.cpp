// Symbolic links on the way to a file the program writes, through the real
// kernel: whose link is followed, and where a link may lead.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/run_error.h"
#include "platform/posix_file_system.h"
#include "platform/posix_output_file.h"
#include "testing/run_error_checks.h"
#include "testing/scratch_directory.h"

namespace mervo {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
// A user with no name: another member of the BBS's group, say.
constexpr uid_t kStranger = 65533;

class PosixOutputLinksTest : public ::testing::Test, protected ScratchDirectory {
 public:
  void SetUp() override {
    if (!runningAsRoot()) GTEST_SKIP() << "links of other users are made with lchown, as root";
    fresh();
  }
  // The list directory and the BBS user's home, as new.
  void fresh() {
    std::filesystem::remove_all(path("mervo"));
    std::filesystem::remove_all(path("home"));
    makeDirectory("mervo");
    makeDirectory("home");
    put("home/notes.txt", "the BBS user's own notes");
  }

  void link(const std::string& target, const std::string& name, uid_t owner) {
    std::filesystem::create_symlink(target, path(name));
    ASSERT_EQ(::lchown(path(name).c_str(), owner, static_cast<gid_t>(-1)), 0);
  }
  // The list directory itself swapped for a link.
  void linkListDirectory(const std::string& target, uid_t owner) {
    std::filesystem::remove_all(path("mervo"));
    link(target, "mervo", owner);
  }

 protected:
  // The failure of writing `name`, or none: its error number and facts.
  static std::pair<int, FailureFacts> written(PosixFileSystem& fs, const std::string& name) {
    const std::optional<RunError> failure = failureOf([&] {
      fs.checkOutputLinks(name);
      replaceFile(fs, name, "the lists");
    });
    if (!failure) return {0, {}};
    return {failure->number(), failure->facts()};
  }
  // The link the facts name, from the test's directory, and whose it is
  // or where it leads.
  std::string told(const FailureFacts& facts) const {
    const auto fromHere = [this](const std::string& whole) {
      return whole.starts_with(path()) ? whole.substr(path().size()) : whole;
    };
    if (facts.kind == FailureKind::UntrustedLink)
      return fromHere(facts.shownPath) + " owned by " + facts.owner;
    if (facts.kind == FailureKind::DanglingLink)
      return fromHere(facts.shownPath) + " to " + fromHere(facts.otherPath);
    return "";
  }

  PosixFileSystem fs_;
};

// The running user is root here: its links and root's are one. Another
// user's link is refused wherever it stands in a chain of links, and no
// link leads to a file that does not exist yet.
TEST_F(PosixOutputLinksTest, OutputLinksByOwnerAndTarget) {
  struct Case {
    const char* name;
    std::function<void(PosixOutputLinksTest&)> plant;
    int number;
    std::string told;  // the link and whose it is or where it leads; "" when the write succeeds
  };
  const Case cases[] = {
      {"the running user's own link", [](auto& t) { t.link("../home/notes.txt", "mervo/users.lst", 0); }, 0,
       ""},
      {"a link to the running user's link",
       [](auto& t) {
         t.link("../home/notes.txt", "home/link.txt", 0);
         t.link("../home/link.txt", "mervo/users.lst", 0);
       },
       0, ""},
      {"another user's link", [](auto& t) { t.link("../home/notes.txt", "mervo/users.lst", kNobody); },
       kPathFileAccessError, "/mervo/users.lst owned by nobody"},
      {"the running user's link to another user's link",
       [](auto& t) {
         t.link("../home/notes.txt", "home/link.txt", kStranger);
         t.link("../home/link.txt", "mervo/users.lst", 0);
       },
       kPathFileAccessError, "/mervo/../home/link.txt owned by with uid 65533"},
      {"a dangling link", [](auto& t) { t.link("../home/created.txt", "mervo/users.lst", 0); },
       kPathFileAccessError, "/mervo/users.lst to /mervo/../home/created.txt"},
      {"a link into a missing directory", [](auto& t) { t.link("../nowhere/x.txt", "mervo/users.lst", 0); },
       kPathFileAccessError, "/mervo/users.lst to /mervo/../nowhere/x.txt"},
      {"another user's dangling link",
       [](auto& t) { t.link("../home/created.txt", "mervo/users.lst", kNobody); }, kPathFileAccessError,
       "/mervo/users.lst owned by nobody"},
      {"another user's link in place of the list directory",
       [](auto& t) { t.linkListDirectory("home", kNobody); }, kPathFileAccessError, "/mervo owned by nobody"},
      {"a loop of links",
       [](auto& t) {
         t.link("stat.lst", "mervo/users.lst", 0);
         t.link("users.lst", "mervo/stat.lst", 0);
       },
       kPathNotFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.plant(*this);
    const auto [number, facts] = written(fs_, path("mervo/users.lst"));
    EXPECT_EQ(number, c.number) << told(facts);
    EXPECT_EQ(told(facts), c.told);
    const bool followed = c.number == 0;
    EXPECT_EQ(get("home/notes.txt"), followed ? "the lists" : "the BBS user's own notes");
    EXPECT_FALSE(std::filesystem::exists(path("home/created.txt")));
    EXPECT_FALSE(std::filesystem::exists(path("home/users.lst")));
    EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
    // Nothing but the planted links and the user's own files.
    for (const char* directory : {"mervo", "home"}) {
      for (const std::string& name : entries(directory)) EXPECT_NE(name.front(), '.') << name;
    }
  }
}

// The SysOp who keeps the list directory elsewhere links it himself.
TEST_F(PosixOutputLinksTest, ALinkInPlaceOfTheListDirectoryIsFollowedWhenTrusted) {
  for (const uid_t owner : {::geteuid(), uid_t{0}}) {
    SCOPED_TRACE(owner);
    fresh();
    linkListDirectory("home", owner);
    EXPECT_EQ(written(fs_, path("mervo/users.lst")).first, 0);
    EXPECT_EQ(get("home/users.lst"), "the lists");
  }
}

TEST_F(PosixOutputLinksTest, LeftoversAreNotLookedForThroughAnotherUsersLink) {
  put("home/.notes.txt.Ab12Cd", "looks like ours, but beside another user's aim");
  link("../home/notes.txt", "mervo/users.lst", kNobody);
  fs_.removeLeftovers(path("mervo/users.lst"));
  EXPECT_EQ(entries("home"), (std::set<std::string>{"notes.txt", ".notes.txt.Ab12Cd"}));
  // The same link made by the running user: there it is a leftover of ours.
  ASSERT_EQ(::lchown(path("mervo/users.lst").c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
  fs_.removeLeftovers(path("mervo/users.lst"));
  EXPECT_EQ(entries("home"), std::set<std::string>{"notes.txt"});
}

// As an ordinary user, in a child process: its own links and root's are
// followed, another user's is not.
TEST_F(PosixOutputLinksTest, AnOrdinaryUserFollowsItsOwnLinksAndRootsOnly) {
  ASSERT_EQ(::chmod(path().c_str(), 0755), 0);
  for (const char* sub : {"mervo", "home"}) ASSERT_EQ(::chown(path(sub).c_str(), kNobody, kNogroup), 0);
  ASSERT_EQ(::chown(path("home/notes.txt").c_str(), kNobody, kNogroup), 0);
  put("home/root.txt", "root's");
  ASSERT_EQ(::chown(path("home/root.txt").c_str(), kNobody, kNogroup), 0);
  put("home/stranger.txt", "a stranger's aim");
  ASSERT_EQ(::chown(path("home/stranger.txt").c_str(), kNobody, kNogroup), 0);
  link("../home/notes.txt", "mervo/users.lst", kNobody);
  link("../home/root.txt", "mervo/stat.lst", 0);
  link("../home/stranger.txt", "mervo/topcall.lst", kStranger);

  struct Case {
    const char* name;
    int number;
  };
  const Case cases[] = {
      {"mervo/users.lst", 0}, {"mervo/stat.lst", 0}, {"mervo/topcall.lst", kPathFileAccessError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
          ::setresuid(kNobody, kNobody, kNobody) != 0) {
        ::_exit(200);
      }
      PosixFileSystem fs;
      ::_exit(written(fs, path(c.name)).first);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.number);
  }
  EXPECT_EQ(get("home/notes.txt"), "the lists");
  EXPECT_EQ(get("home/root.txt"), "the lists");
  EXPECT_EQ(get("home/stranger.txt"), "a stranger's aim");
}

}  // namespace
}  // namespace mervo
