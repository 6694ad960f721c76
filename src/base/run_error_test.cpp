#include "base/run_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "testing/run_error_checks.h"

namespace mervo {
namespace {

std::optional<FailureFacts> factsOf(const std::function<void()>& action) {
  const std::optional<RunError> failure = failureOf(action);
  if (!failure) return std::nullopt;
  return failure->facts();
}

TEST(InRole, GivesTheRoleToAFailureWhoseThrowerCouldNotKnowIt) {
  const auto fromTheFileSystem = factsOf([] {
    inRole(PathRole::UserFile, [] { throw RunError(kFileNotFound, "users.tor", {.path = "USERS.TOR"}); });
  });
  ASSERT_TRUE(fromTheFileSystem);
  EXPECT_EQ(fromTheFileSystem->role, PathRole::UserFile);
  EXPECT_EQ(fromTheFileSystem->path, "USERS.TOR");

  // The innermost that knew says it: a list's failure inside the run stays
  // a list's.
  const auto known = factsOf([] {
    inRole(PathRole::TornadoDirectory,
           [] { inRole(PathRole::List, [] { throw RunError(kDiskFull, "users.lst"); }); });
  });
  ASSERT_TRUE(known);
  EXPECT_EQ(known->role, PathRole::List);
}

TEST(InRole, HandsBackWhatTheActionGivesAndLetsOtherExceptionsPass) {
  EXPECT_EQ(inRole(PathRole::List, [] { return 42; }), 42);
  // ProgramInterrupted does not derive from RunError, so inRole's handler never sees it.
  EXPECT_THROW(inRole(PathRole::List, [] { throw ProgramInterrupted(15); }), ProgramInterrupted);
}

}  // namespace
}  // namespace mervo
