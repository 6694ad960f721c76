#include "history/quiet_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/run_error.h"
#include "history/calendar_days.h"
#include "history/history_files.h"
#include "lists/top_list_files.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/seeded_numbers.h"

namespace mervo {
namespace {

constexpr std::int64_t kHour = 3600;

class QuietListsTest : public ::testing::Test {
 protected:
  FixedCalendar calendar_{kHour};
  const std::int64_t firstRun_ = calendar_.at(2026, 9, 1, 3);
};

TEST_F(QuietListsTest, TopQuietRanksByCallsAndShowsTheDaysAway) {
  QuietLists lists(20, 30, firstRun_);
  // Slot order; equal calls keep it, as in the callers list.
  lists.add(2, "Ann", 40, calendar_.at(2026, 11, 1, 3), 63, true);
  lists.add(3, "SysOp", 900, std::nullopt, 124, false);  // left out by the callers list's flags
  lists.add(5, "Bob", 75, std::nullopt, 124, true);
  lists.add(9, "Cy", 40, calendar_.at(2026, 12, 2, 3), 32, true);
  for (int slot = 10; slot < 20; ++slot) lists.add(slot, "Dee", 1, std::nullopt, 124, true);
  std::string expected = "Bob\r\n124\r\nAnn\r\n63\r\nCy\r\n32\r\n";
  for (int i = 0; i < 7; ++i) expected += "Dee\r\n124\r\n";
  EXPECT_EQ(topListBytes(lists.topList()), expected);

  const std::vector<QuietUser> top = lists.topUsers(calendar_);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0].slot, 5);
  EXPECT_EQ(top[0].name, "Bob");
  EXPECT_EQ(top[0].calls, 75);
  EXPECT_FALSE(top[0].lastSeen);
  EXPECT_EQ(top[0].daysQuiet, 124);
  EXPECT_EQ(top[1].lastSeen, (BoardMoment{calendar_.at(2026, 11, 1, 3), static_cast<std::int32_t>(kHour)}));
  EXPECT_EQ(top[9].slot, 16);
}

TEST_F(QuietListsTest, UnseenListsEveryQuietUserLongestAwayFirst) {
  QuietLists lists(100, 30, firstRun_);
  lists.add(2, "Ann", 40, calendar_.at(2026, 11, 1, 3), 63, true);
  lists.add(3, "SysOp", 900, std::nullopt, 124, false);
  lists.add(5, std::string("B\x94rje", 5), 75, std::nullopt, 124, true);  // code page 437 bytes as they are
  lists.add(17, "Cy", 40, calendar_.at(2026, 11, 1, 3), 63, true);
  lists.add(99, "A name of all thirty-six characters!", 1234567890, calendar_.at(2026, 10, 2, 23, 30), 93,
            true);
  EXPECT_EQ(lists.unseenBytes(calendar_),
            "  Slot  Name                                    Calls  Last seen\r\n"
            "     3  SysOp                                     900  before 2026-09-01\r\n"
            "     5  B\x94rje                                      75  before 2026-09-01\r\n"
            "    99  A name of all thirty-six characters!  1234567890  2026-10-02\r\n"
            "     2  Ann                                        40  2026-11-01\r\n"
            "    17  Cy                                         40  2026-11-01\r\n"
            "5 users not seen for 30 days or more\r\n");
  EXPECT_EQ(QuietLists(100, 45, firstRun_).unseenBytes(calendar_),
            "  Slot  Name                                    Calls  Last seen\r\n"
            "0 users not seen for 45 days or more\r\n");
  QuietLists one(100, 30, firstRun_);
  one.add(4, "Ann", 1, std::nullopt, 30, true);
  EXPECT_NE(one.unseenBytes(calendar_).find("\r\n1 user not seen for 30 days or more\r\n"),
            std::string::npos);
}

// Output files of their own, that take writes from any thread, as the
// real ones do: the bytes wait in the file until it is prepared. The
// piece `failingPiece` of `failing` fails to be written.
class AnyThreadFile final : public OutputFile {
 public:
  AnyThreadFile(std::unique_ptr<OutputFile> file, int failingPiece)
      : file_(std::move(file)), failingPiece_(failingPiece) {}
  void write(std::string_view bytes) override {
    if (++pieces_ == failingPiece_) throw RunError(kDiskFull, "no room");
    held_.append(bytes);
  }
  bool writesFromAnyThread() const override { return true; }
  void prepare() override {
    if (!held_.empty()) file_->write(std::exchange(held_, {}));
    file_->prepare();
  }
  void commit() override {
    prepare();
    file_->commit();
  }
  void putInPlace() override {
    prepare();
    file_->putInPlace();
  }
  void takeBack() noexcept override { file_->takeBack(); }
  void release() noexcept override { file_->release(); }

 private:
  std::unique_ptr<OutputFile> file_;
  int failingPiece_;
  int pieces_ = 0;
  std::string held_;
};
class AnyThreadFileSystem : public MemoryFileSystem {
 public:
  std::string failing;
  int failingPiece = 0;
  std::unique_ptr<OutputFile> create(const std::string& path) override {
    return std::make_unique<AnyThreadFile>(MemoryFileSystem::create(path),
                                           path == failing ? failingPiece : 0);
  }
};

// Enough users for unseen.lst to be written in many pieces, for lists of
// 60001 records.
void addManyQuietUsers(QuietLists& lists, const FixedCalendar& calendar) {
  lists.add(1, "Ann", 40, std::nullopt, 31, true);
  for (int slot = 2; slot <= 60001; ++slot)
    lists.add(slot, "Bo", slot % 300, calendar.at(2026, 10, 1 + slot % 20), 40, false);
}

// Written where the caller writes, or aside on a thread of its own where
// the files let it: the same bytes, committed with the caller's files.
TEST_F(QuietListsTest, BothFilesAreWrittenForTheCallerToCommit) {
  MemoryFileSystem here;
  AnyThreadFileSystem aside;
  for (MemoryFileSystem* fs : {&here, static_cast<MemoryFileSystem*>(&aside)}) {
    SCOPED_TRACE(fs == &here ? "here" : "aside");
    fs->addDirectory("mervo");
    QuietLists lists(60001, 30, firstRun_);
    addManyQuietUsers(lists, calendar_);
    auto files = writeQuietLists(lists, calendar_, *fs);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(fs->exists(kQuietListPath));
    EXPECT_FALSE(fs->exists(kUnseenListPath));
    prepareTogether(std::vector<OutputFile*>{files[0].get(), files[1].get()});
    commitTogether(files);
    EXPECT_EQ(fs->contents(kQuietListPath), "Ann\r\n31\r\n");
    const std::string unseen = fs->contents(kUnseenListPath);
    EXPECT_GT(unseen.size(), std::size_t{1} << 20);
    EXPECT_EQ(unseen, lists.unseenBytes(calendar_));
    EXPECT_EQ(unseen.find("\r\n     1  Ann "), unseen.find("\r\n"));  // not seen since the first run: first
    EXPECT_NE(unseen.find("\r\n60001 users not seen for 30 days or more\r\n"), std::string::npos);
  }

  // Nobody quiet: written aside too, the header and the count.
  aside.addDirectory("/empty/mervo");
  aside.changeDirectory("/empty");
  const QuietLists none(10, 30, firstRun_);
  commitTogether(writeQuietLists(none, calendar_, aside));
  EXPECT_EQ(aside.contents(kQuietListPath), "");
  EXPECT_EQ(aside.contents(kUnseenListPath),
            "  Slot  Name                                    Calls  Last seen\r\n"
            "0 users not seen for 30 days or more\r\n");
}

// unseen.lst failing as it is written aside fails the set's commit, before
// anything is in place: both lists stay as they were, and no temporary
// file is left.
TEST_F(QuietListsTest, AFailedUnseenListLeavesTheOldListsAndNoTemporaryFile) {
  for (const int failingPiece : {1, 3}) {
    SCOPED_TRACE(failingPiece);
    AnyThreadFileSystem fs;
    fs.addDirectory("mervo");
    fs.addFile(kQuietListPath, "old top\r\n");
    fs.addFile(kUnseenListPath, "old unseen\r\n");
    fs.failing = kUnseenListPath;
    fs.failingPiece = failingPiece;
    QuietLists lists(60001, 30, firstRun_);
    addManyQuietUsers(lists, calendar_);
    {
      auto files = writeQuietLists(lists, calendar_, fs);
      try {
        prepareTogether(std::vector<OutputFile*>{files[0].get(), files[1].get()});
        commitTogether(files);
        ADD_FAILURE() << "committed";
      } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kDiskFull);
      }
    }
    EXPECT_TRUE(fs.contents(kQuietListPath) == "old top\r\n");  // not printed whole: megabytes
    EXPECT_TRUE(fs.contents(kUnseenListPath) == "old unseen\r\n");
    EXPECT_EQ(fs.openOutputs(), 0);
    EXPECT_EQ(fs.files().size(), 2u);
  }
}

// Many users, many calls and few last-seen runs, against the order and the
// lines worked out plainly: a stable sort of every user. Groups that span
// several blocks of keys and names, calls wide and narrow, ties across
// blocks, names long and empty.
TEST_F(QuietListsTest, LargeBoardsListInTheOrderOfAPlainSort) {
  struct User {
    std::int64_t slot;
    std::string name;
    std::int32_t calls;
    std::optional<std::int64_t> lastSeen;
    std::int64_t daysAway;
  };
  const std::vector<std::optional<std::int64_t>> runs = {std::nullopt, calendar_.at(2026, 10, 2, 23, 30),
                                                         calendar_.at(2026, 9, 20, 3),
                                                         calendar_.at(2026, 10, 2, 22)};
  struct Case {
    const char* what;
    int users;
    std::uint32_t callsRange;  // calls from 1 to this
    int slotStep;
  };
  const Case cases[] = {
      {"one", 1, 1, 1},
      {"ties only, across many blocks", 90000, 1, 1},
      {"small calls", 70000, 3000, 1},
      {"every width of calls", 70000, 0x7fffffffu, 3},
      {"slots far apart", 5000, 100000, 1000003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeededNumbers numbers(12345);
    const auto next = [&numbers] { return numbers.next(1); };
    std::vector<User> users;
    for (int i = 0; i < c.users; ++i) {
      const std::uint32_t pick = next();
      const std::size_t run = pick % 7 % runs.size();
      User user{static_cast<std::int64_t>(i) * c.slotStep + 1, "User " + std::to_string(i),
                static_cast<std::int32_t>(next() % c.callsRange + 1), runs[run],
                40 + static_cast<std::int64_t>(run)};
      if (pick % 1000 == 1) user.name = "";
      if (pick % 1000 == 2) user.name = std::string(300, 'x');  // users.tor holds no longer name than 255
      users.push_back(user);
    }
    QuietLists lists(c.users * std::int64_t{c.slotStep} + 1, 30, firstRun_);
    for (std::size_t i = 0; i < users.size(); ++i) {
      const User& user = users[i];
      // Written halfway too: the users added after it still take their places.
      if (i == users.size() / 2) (void)lists.unseenBytes(calendar_);
      lists.add(user.slot, user.name, user.calls, user.lastSeen, user.daysAway, true);
    }
    EXPECT_EQ(lists.size(), users.size());

    std::vector<User> order = users;
    std::stable_sort(order.begin(), order.end(), [](const User& a, const User& b) {
      if (a.lastSeen != b.lastSeen) return a.lastSeen < b.lastSeen;  // none first
      return a.calls > b.calls;
    });
    const auto padded = [](std::string text, std::size_t width, bool right) {
      const std::string pad(width > text.size() ? width - text.size() : 0, ' ');
      return right ? pad + text : text + pad;
    };
    std::string expected = "  Slot  Name                                    Calls  Last seen\r\n";
    for (const User& user : order) {
      const std::string date = isoDate(calendar_.dateOf(user.lastSeen.value_or(firstRun_)));
      expected += padded(std::to_string(user.slot), 6, true) + "  " +
                  padded(user.name.substr(0, 255), 36, false) + "  " +
                  padded(std::to_string(user.calls), 7, true) + "  " +
                  (user.lastSeen ? date : "before " + date) + "\r\n";
    }
    expected += std::to_string(users.size()) + (users.size() == 1 ? " user" : " users") +
                " not seen for 30 days or more\r\n";
    const std::string bytes = lists.unseenBytes(calendar_);
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);                  // not printed whole: megabytes
    EXPECT_EQ(lists.unseenBytes(calendar_), bytes);  // as often as asked

    // topquiet.lst's users, found wherever they were kept.
    std::vector<User> byCalls = users;
    std::stable_sort(byCalls.begin(), byCalls.end(),
                     [](const User& a, const User& b) { return a.calls > b.calls; });
    byCalls.resize(std::min<std::size_t>(byCalls.size(), 10));
    const std::vector<QuietUser> top = lists.topUsers(calendar_);
    ASSERT_EQ(top.size(), byCalls.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
      EXPECT_EQ(top[i].slot, byCalls[i].slot);
      EXPECT_EQ(top[i].name, byCalls[i].name.substr(0, 255));
      EXPECT_EQ(top[i].calls, byCalls[i].calls);
      EXPECT_EQ(top[i].lastSeen.has_value(), byCalls[i].lastSeen.has_value());
      if (top[i].lastSeen) {
        EXPECT_EQ(top[i].lastSeen->epoch, *byCalls[i].lastSeen);
      }
      EXPECT_EQ(top[i].daysQuiet, byCalls[i].daysAway);
    }
  }
}

}  // namespace
}  // namespace mervo
