#pragma once
// What the list run's tests of the files mervo.ini names share: the board's
// file system, with faults to inject, and the nine lists of a run before,
// which a run that fails must leave as they were.

#include <gtest/gtest.h>

#include <string>

#include "base/run_error.h"
#include "lists/list_files.h"
#include "testing/bbs_fixture.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"

namespace mervo {

class ListRunFixture : public ::testing::Test {
 protected:
  // The nine lists of a run before on `bbs`, each holding "old".
  static void withOldLists(BbsFixture& bbs) {
    for (const std::string& path : listFilePaths()) bbs.tornadoFile(path, "old");
  }
  void listsAreOld() const {
    for (const std::string& path : listFilePaths()) {
      SCOPED_TRACE(path);
      EXPECT_EQ(fs.contents("/bbs/" + path), "old");
    }
  }

  MemoryFileSystem fs;
  FaultInjectingFileSystem faults{fs};
  ErrorLocation location;
};

}  // namespace mervo
