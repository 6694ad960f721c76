#pragma once
// What the system tells of a path that a failure met, for the words that
// say what to do about it: who owns it, its permission bits, what the user
// that runs mervo may do with it, and a symbolic link on its way that
// loops or leads to nothing. Gathered by the POSIX layer; the words only
// read it, so that every case can be set up without a real disk.

#include <cstdint>
#include <optional>
#include <string>

namespace mervo {

struct PathAccess {
  // The path exists (a link followed to its end).
  bool exists = false;
  // The name of its owner ("uid 1234" where the system has none); "" when unknown.
  std::string owner = {};
  // Its permission bits (07777).
  std::optional<std::uint32_t> bits = {};
  // What the user that runs mervo may do with it, the directories above
  // it included (as the system checks it).
  bool mayRead = true;
  bool mayWrite = true;
  bool maySearch = true;
  // A symbolic link on the way (or the path itself) that leads in a loop,
  // or to something missing, and what it holds; "" for none.
  std::string loopingLink = {};
  std::string danglingLink = {};
  std::string danglingTarget = {};
};

}  // namespace mervo
