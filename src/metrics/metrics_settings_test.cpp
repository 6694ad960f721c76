#include "metrics/metrics_settings.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "settings/mervo_ini.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// The [metrics] settings of the text of a whole mervo.ini.
std::optional<MetricsSettings> metricsSettingsOf(std::string_view text) {
  return parseMetricsSettings(parseMervoIni(text).metrics);
}

TEST(MetricsSettingsTest, ReadsTheFileAsWritten) {
  struct Case {
    std::string_view text, file;
  } cases[] = {
      {"[metrics]\nfile = /var/lib/prometheus/node-exporter/mervo.prom\n",
       "/var/lib/prometheus/node-exporter/mervo.prom"},
      {"[Metrics]\r\nFILE: Mervo.prom ; beside the lists\r\n", "Mervo.prom"},
      {"[web]\npage = a.html\n[METRICS]\nfile=metrics/Board.prom\n[history]\n", "metrics/Board.prom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto settings = metricsSettingsOf(c.text);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->file, c.file);
  }
}

TEST(MetricsSettingsTest, NoFileMeansNoMetrics) {
  for (std::string_view text : {"", "[web]\npage = a.html\n", "[metrics]\n", "[metrics]\nfile =\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(metricsSettingsOf(text));
  }
}

TEST(MetricsSettingsTest, FaultsNameTheLineAndWhatIsWrong) {
  struct Case {
    std::string_view text, words;
  } cases[] = {
      {"[metrics]\npath = a.prom\n",
       "mervo.ini line 2: \"path\" is not a setting mervo knows; [metrics] has file"},
      {"[metrics]\nfile = a.prom\nfile = b.prom\n",
       "mervo.ini line 3: file is given a second time in [metrics]"},
      {"file = a.prom\n", "mervo.ini line 1: \"file\" stands before a [web], [history] or [metrics] heading"},
      {"[metric]\n", "mervo.ini line 1: section [metric] is not one mervo knows"},
      {"[metrics]\n\nfile = /var/lib/prometheus/node-exporter/\n",
       "mervo.ini line 3: file must name a .prom file"},
      {"[metrics]\nfile = mervo.txt\n", "mervo.ini line 2: file must name a .prom file"},
      {"[metrics]\nfile = /var/lib/node/mervo.prom/\n", "mervo.ini line 2: file must name a .prom file"},
      {"[metrics]\nfile = /var/lib/.prom\n", "mervo.ini line 2: file must name a .prom file"},
      {"[metrics]\nfile = mervo.prom.tmp\n", "mervo.ini line 2: file must name a .prom file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto error = failureOf([&] { metricsSettingsOf(c.text); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kIllegalCall);
    EXPECT_EQ(detailOf(*error).rfind(c.words, 0), 0u) << detailOf(*error);
  }
}

TEST(MetricsSettingsTest, DirectoryMustExist) {
  MemoryFileSystem fs;
  fs.addDirectory("/var/lib/node");
  fs.addDirectory("/bbs/mervo");
  fs.changeDirectory("/bbs");
  MetricsSettings settings;
  for (std::string_view file : {"/var/lib/node/mervo.prom", "mervo/m.prom", "m.prom"}) {
    SCOPED_TRACE(file);
    settings.file = file;
    EXPECT_FALSE(failureOf([&] { checkMetricsDirectory(settings, fs); }));
  }
  settings.file = "/var/lib/gone/mervo.prom";
  const auto error = failureOf([&] { checkMetricsDirectory(settings, fs); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), kPathNotFound);
  EXPECT_EQ(error->facts().path, "/var/lib/gone");
  EXPECT_EQ(error->facts().role, PathRole::MetricsDirectory);
}

TEST(MetricsSettingsTest, AFailedWriteKeepsTheOldFileAndNamesThePathAsWritten) {
  struct Case {
    FileOp op;
    int err, number;
  } cases[] = {
      {FileOp::write, ENOSPC, kDiskFull},
      {FileOp::prepare, EDQUOT, kDiskFull},
      {FileOp::putInPlace, EACCES, kPathFileAccessError},
      {FileOp::create, EROFS, kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fileOpName(c.op));
    MemoryFileSystem fs;
    fs.addFile("/node/mervo.prom", "old\n");
    FaultInjectingFileSystem faults(fs);
    faults.failOn(c.op, "/node/mervo.prom", c.err);
    const auto error = failureOf([&] { writeMetricsFile(faults, {"/node/mervo.prom"}, "new\n"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), c.number);
    EXPECT_EQ(error->facts().path, "/node/mervo.prom");
    EXPECT_EQ(error->facts().systemError, c.err);
    EXPECT_EQ(error->facts().role, PathRole::Metrics);
    EXPECT_EQ(fs.contents("/node/mervo.prom"), "old\n");
    EXPECT_EQ(fs.openOutputs(), 0);
  }
  MemoryFileSystem fs;
  fs.addFile("/node/mervo.prom", "old\n");
  writeMetricsFile(fs, {"/node/mervo.prom"}, "new\n");
  EXPECT_EQ(fs.contents("/node/mervo.prom"), "new\n");
}

}  // namespace
}  // namespace mervo
