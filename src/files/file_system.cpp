#include "files/file_system.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace mervo {

namespace {

// A night prepares some forty small files, and each flush to the disk is
// mostly a wait for the disk: several at once cost about what one does, as
// the file system joins the flushes that come together into one. More
// threads than this only wait on each other.
constexpr std::size_t kMostFlushingThreads = 8;

// Flushes the contents of the files whose indexes `next` hands out, keeping
// each file's failure beside it.
void flushHandedOut(std::span<OutputFile* const> files, std::atomic<std::size_t>& next,
                    std::vector<std::exception_ptr>& failures) {
  for (std::size_t at; (at = next.fetch_add(1)) < files.size();) {
    try {
      files[at]->flushContents();
    } catch (...) {
      failures[at] = std::current_exception();
    }
  }
}

// The files' flushes, several at once where every file may be flushed from
// any thread; a failure is kept for the file's turn in the group's order.
std::vector<std::exception_ptr> flushContents(std::span<OutputFile* const> files) {
  std::vector<std::exception_ptr> failures(files.size());
  const auto anyThread = [](const OutputFile* file) { return file->writesFromAnyThread(); };
  if (files.size() < 2 || !std::all_of(files.begin(), files.end(), anyThread)) return failures;
  std::atomic<std::size_t> next = 0;
  {
    std::vector<std::jthread> helpers;
    try {
      while (helpers.size() + 1 < std::min(files.size(), kMostFlushingThreads))
        helpers.emplace_back([&] { flushHandedOut(files, next, failures); });
    } catch (const std::system_error&) {
      // No more threads to be had: those there are, and this one, do it all.
    }
    flushHandedOut(files, next, failures);
  }
  return failures;
}

// A night writes some twenty files into three or four directories.
void syncPlacements(std::span<OutputFile* const> files) {
  std::vector<std::string> synced;
  for (OutputFile* file : files) {
    std::string directory = file->placedDirectory();
    if (directory.empty() || std::find(synced.begin(), synced.end(), directory) != synced.end()) continue;
    file->syncPlacement();
    synced.push_back(std::move(directory));
  }
}

}  // namespace

void prepareTogether(std::span<OutputFile* const> files) {
  const std::vector<std::exception_ptr> failures = flushContents(files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (failures[i]) std::rethrow_exception(failures[i]);
    files[i]->prepare();
  }
}

void commitTogether(std::span<OutputFile* const> files) {
  // Whatever can fail in the ordinary way (a full disk above all) fails
  // here, before any target has changed.
  for (OutputFile* file : files) file->prepare();
  std::size_t placed = 0;
  try {
    for (; placed < files.size(); ++placed) files[placed]->putInPlace();
  } catch (...) {
    // Newest first, so that two names for one file end with its oldest content.
    while (placed > 0) files[--placed]->takeBack();
    throw;
  }
  syncPlacements(files);
  for (OutputFile* file : files) file->release();
}

void commitTogether(const std::vector<std::unique_ptr<OutputFile>>& files) {
  std::vector<OutputFile*> group;
  group.reserve(files.size());
  for (const auto& file : files) group.push_back(file.get());
  commitTogether(group);
}

}  // namespace mervo
