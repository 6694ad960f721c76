#include "metrics/metrics_settings.h"

#include "files/file_paths.h"
#include "settings/named_output.h"

namespace mervo {

namespace {

constexpr std::string_view kCollectedSuffix = ".prom";

void checkIsPromFile(const IniSetting& setting, const std::string& fileName) {
  const std::string name = baseName(setting.value);
  // A trailing "/" would be tidied away from the name: a directory is no file.
  if (setting.value.back() == '/' || name.size() <= kCollectedSuffix.size() ||
      !name.ends_with(kCollectedSuffix)) {
    refuseIniLine(fileName, setting.line,
                  "file must name a .prom file, which the node exporter's textfile collector reads, such as "
                  "/var/lib/prometheus/node-exporter/mervo.prom");
  }
}

}  // namespace

std::optional<MetricsSettings> parseMetricsSettings(std::span<const IniSetting> settings,
                                                    const std::string& fileName) {
  MetricsSettings metrics;
  for (const IniSetting& setting : settings) {
    if (setting.key != "file" || setting.value.empty()) continue;
    checkIsPromFile(setting, fileName);
    metrics.file = setting.value;
  }
  if (metrics.file.empty()) return std::nullopt;
  return metrics;
}

void checkMetricsDirectory(const MetricsSettings& settings, FileSystem& fs) {
  checkNamedFileDirectory(fs, settings.file, PathRole::MetricsDirectory);
}

void writeMetricsFile(FileSystem& fs, const MetricsSettings& settings, std::string_view bytes) {
  replaceNamedFile(fs, settings.file, PathRole::Metrics, "metrics file ", bytes);
}

}  // namespace mervo
