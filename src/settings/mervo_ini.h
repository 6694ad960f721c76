#pragma once
// mervo.ini, the program's optional settings beside setup.dat, read once and
// checked whole before the list run writes anything:
//
//   [web]                  the web page of the lists (see web/web_settings.h)
//   page = /var/www/bbs/top10.html
//   json = /var/www/bbs/top10.json
//   title = Pelvane BBS
//   codepage = 437
//
//   [history]              the board's history (see history_settings.h)
//   periods = week, month
//   week_starts = monday
//   keep_days = 400
//
//   [metrics]              the board's figures for Prometheus (see metrics/metrics_settings.h)
//   file = /var/lib/prometheus/node-exporter/mervo.prom
//
// Sections and keys are found in any case.

#include <optional>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "settings/history_settings.h"
#include "settings/ini_file.h"

namespace mervo {

inline constexpr const char* kMervoIniFileName = "mervo.ini";

struct MervoIni {
  // The file as spelled on disk (MERVO.INI on a tree from DOS), for words
  // that send the SysOp to one of its lines.
  std::string fileName = kMervoIniFileName;
  std::vector<IniSetting> web;  // the settings of [web], in file order
  // None without a [history] heading: then the run keeps no history.
  std::optional<HistorySettings> history;
  std::vector<IniSetting> metrics;  // the settings of [metrics], in file order
};

// The sections of `bytes`, the text of mervo.ini. RunError 5 with words
// naming the file and the line for any fault of the reader, a section or a
// key the program does not know, a setting before the first heading, a key
// given twice, and the faults of [history]'s values.
MervoIni parseMervoIni(std::string_view bytes, const std::string& fileName = kMervoIniFileName);

// Reads mervo.ini from the current directory (the settings directory);
// nothing in either section when there is no such file.
MervoIni loadMervoIni(FileSystem& fs);

}  // namespace mervo
