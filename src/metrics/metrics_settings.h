#pragma once
// The [metrics] section of mervo.ini: whether the list run also writes the
// board's figures for Prometheus, and where.
//
//   [metrics]
//   file = /var/lib/prometheus/node-exporter/mervo.prom

#include <optional>
#include <span>
#include <string>

#include "files/file_system.h"
#include "settings/ini_file.h"
#include "settings/mervo_ini.h"

namespace mervo {

struct MetricsSettings {
  // As written, and used exactly so, like the web page's: it lives outside
  // the BBS's tree. A relative path starts from the Tornado directory.
  std::string file;
};

// The settings of [metrics] (each key known and given once, see
// settings/mervo_ini.h); none when no file is named (no file key, or an
// empty one). A file that ends in "/", or whose name does not end in
// ".prom" (the textfile collector reads no other), is RunError 5 with words.
std::optional<MetricsSettings> parseMetricsSettings(std::span<const IniSetting> settings,
                                                    const std::string& fileName = kMervoIniFileName);

// RunError 76 (with words) when the directory the file goes into does not
// exist, found before anything is written. `fs` takes the path as written.
void checkMetricsDirectory(const MetricsSettings& settings, FileSystem& fs);

// Replaces the file atomically with `bytes`, after the lists (and the web
// page). A failure keeps the file system's error number and says, in its
// words, that the lists are current all the same.
void writeMetricsFile(FileSystem& fs, const MetricsSettings& settings, std::string_view bytes);

}  // namespace mervo
