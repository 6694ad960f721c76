// Writes a demo Tornado directory: a users.tor of invented users, a matching
// setup.dat and the seven script settings files. With --generate it writes
// only a large users.tor of pseudo-random users, for benchmarks.
//
//   make_demo DIR                 DIR/setup.dat, DIR/top*.dat, DIR/tornado/users.tor
//   make_demo --generate N FILE   FILE with N records
//   make_demo --top-user NAME FILE   FILE with one record of a user who tops
//                                 every list (what a test adds to users.tor
//                                 while a run reads it)
//   make_demo --add-calls EVERY FILE   one more call for every EVERY-th
//                                 user of FILE (a night for the history)
//   make_demo --night N EVERY FILE   night N of a year: one user in EVERY
//                                 of FILE called and moved files and
//                                 messages, other users each night, the
//                                 same ones for the same N

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "base/top_lists.h"
#include "testing/user_record_builder.h"
#include "userfile/user_record_layout.h"

namespace {

using mervo::UserFields;
using User = UserFields;

// What every demo user has unless it says otherwise.
User withDefaults() {
  User u;
  u.language = "English";
  u.protocol = 'Z';
  u.lines = 25;
  u.access = 10;
  return u;
}

User demoUser(const char* name, const char* location, std::int32_t calls, std::int32_t ulFiles,
              std::int32_t dlFiles, std::int32_t messages, std::int32_t cps, std::uint16_t access = 10) {
  User u = withDefaults();
  u.name = name;
  u.location = location;
  u.figures[mervo::Figure::calls] = calls;
  u.figures[mervo::Figure::ulFiles] = ulFiles;
  u.figures[mervo::Figure::ulKBytes] = ulFiles * 347;
  u.figures[mervo::Figure::dlFiles] = dlFiles;
  u.figures[mervo::Figure::dlKBytes] = dlFiles * 512;
  u.figures[mervo::Figure::messages] = messages;
  u.figures[mervo::Figure::cps] = cps;
  u.access = access;
  u.password = "secret";
  u.homePhone = "+370-5-2123456";
  u.dataPhone = "+370-5-2654321";
  u.flags = "ABCDEFGH--------";
  return u;
}

std::vector<User> demoUsers() {
  std::vector<User> users;
  User sysop = demoUser("Jonas Petraitis", "Vilnius, Lithuania", 1543, 412, 97, 2210, 3400, 255);
  sysop.aka = "The SysOp";
  sysop.organization = "Pelvane BBS";
  sysop.comment = "Runs the board. Do not disturb at night";
  users.push_back(sysop);
  User cosysop = demoUser("Ruta Kazlauskiene", "Kaunas, Lithuania", 877, 150, 260, 940, 2900, 200);
  cosysop.aka = "Co";
  users.push_back(cosysop);
  users.push_back(demoUser("Mark Ellison", "Leeds, UK", 320, 12, 140, 77, 1650));
  users.push_back(demoUser("Tomas Jankauskas", "Klaipeda, Lithuania", 320, 0, 55, 12, 1420));
  users.push_back(demoUser("Anna Berg", "Oslo, Norway", 211, 33, 140, 301, 0));
  users.push_back(demoUser("Piotr Nowak", "Gdansk, Poland", 198, 5, 31, 0, 1900));
  users.push_back(demoUser("Laura Vaitkute", "Siauliai, Lithuania", 12, 0, 0, 3, 0));
  User fresh = demoUser("New User", "", 1, 0, 0, 0, 0);
  fresh.password.clear();
  fresh.protocol = ' ';
  users.push_back(fresh);
  users.push_back(User{});  // an unused slot: all zero
  for (int i = 0; i < 8; ++i) {
    static const char* names[] = {"Erik Solberg",     "Darius Urbonas", "Katya Ivanova",     "Hans Meier",
                                  "Inga Lapinskaite", "Paul Dubois",    "Mindaugas Stankus", "Sofia Rossi"};
    users.push_back(demoUser(names[i], "Somewhere, Europe", 40 + 17 * i, i % 3, 9 + i, 5 * i, 1200 + 50 * i));
  }
  User odd = demoUser("Broken\x01Record", "Line\tfeed", -5, 7, 7, -3, -100, 0xFFFF);
  odd.lines = -1;
  odd.comment = std::string("short\0junk", 10);
  users.push_back(odd);
  return users;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "make_demo: cannot write " << path << "\n";
    std::exit(1);
  }
}

std::string crlfLines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\r\n";
  return out;
}

int makeDemo(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "tornado" / "mervo");
  writeFile(dir / "tornado" / "users.tor", mervo::userFileBytes(demoUsers()));
  writeFile(dir / "setup.dat", crlfLines({"tornado", "255", "200", "0", "1", "0", "1", "1", "1", "1", "1",
                                          "1", "1", "1", "1", "0", "0", "1", "1"}));
  for (const mervo::TopListFacts& list : mervo::kTopLists) {
    const std::string stem(list.stem);
    writeFile(dir / std::string(list.scriptFile),
              mervo::hasSecondary(list.key)
                  ? crlfLines({"1", stem.c_str(), "6", "10", "6", "45", "6", "60", "14", "1", "7", "0"})
                  : crlfLines({"1", stem.c_str(), "6", "10", "6", "50", "14", "1", "7", "0"}));
  }
  return 0;
}

// Pseudo-random users in bulk, written a block at a time.
int generate(std::uint64_t count, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  constexpr std::size_t kBlock = 4096;
  std::string block;
  block.reserve(kBlock * mervo::kRecordSize);
  User u = withDefaults();
  u.location = "Vilnius, Lithuania";
  u.organization = "Pelvane BBS";
  u.address1 = "Gedimino pr. 1";
  u.comment = "Generated user";
  u.homePhone = "+370-5-2123456";
  u.password = "password";
  for (std::uint64_t done = 0; done < count;) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, count - done));
    block.clear();
    for (std::size_t i = 0; i < n; ++i) {
      u.name = "User " + std::to_string(done + i + 1);
      u.figures[mervo::Figure::calls] = static_cast<std::int32_t>(next() % 5000);
      u.figures[mervo::Figure::ulFiles] = static_cast<std::int32_t>(next() % 300);
      u.figures[mervo::Figure::dlFiles] = static_cast<std::int32_t>(next() % 900);
      u.figures[mervo::Figure::ulKBytes] = static_cast<std::int32_t>(next() % 200000);
      u.figures[mervo::Figure::dlKBytes] = static_cast<std::int32_t>(next() % 900000);
      u.figures[mervo::Figure::messages] = static_cast<std::int32_t>(next() % 2000);
      u.figures[mervo::Figure::cps] = static_cast<std::int32_t>(next() % 4000);
      u.access = static_cast<std::uint16_t>(next() % 4 == 0 ? 255 : 10);
      block += mervo::userRecordBytes(u);
    }
    if (std::fwrite(block.data(), mervo::kRecordSize, n, out) != n) {
      std::perror(path);
      return 1;
    }
    done += n;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

// The figures from calls to messages, the span a night changes in place.
constexpr std::size_t kFiguresAt = mervo::record_layout::kFigureAt[mervo::Figure::calls];
constexpr std::size_t kFiguresSpan =
    mervo::record_layout::kFigureAt[mervo::Figure::messages] + 4 - kFiguresAt;

std::uint32_t readUint32(const unsigned char* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void writeUint32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The users r (from 0) of FILE with r % every == `first` % every, their
// figures' span changed in place by `change` (the user's number, the span).
int changeFigures(const char* path, std::uint64_t every, std::uint64_t first,
                  const std::function<void(std::uint64_t, unsigned char*)>& change) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file || every == 0) {
    std::perror(path);
    return 1;
  }
  file.seekg(0, std::ios::end);
  const auto records = static_cast<std::uint64_t>(file.tellg()) / mervo::kRecordSize;
  unsigned char bytes[kFiguresSpan];
  for (std::uint64_t record = first % every; record < records; record += every) {
    const auto at = static_cast<std::streamoff>(record * mervo::kRecordSize + kFiguresAt);
    file.seekg(at);
    file.read(reinterpret_cast<char*>(bytes), kFiguresSpan);
    change(record, bytes);
    file.seekp(at);
    file.write(reinterpret_cast<const char*>(bytes), kFiguresSpan);
  }
  return file ? 0 : 1;
}

// One more call for every `every`-th user of FILE, in place: a night on
// which that share of the users called, for the history's benchmark.
int addCalls(std::uint64_t every, const char* path) {
  return changeFigures(path, every, every - 1, [](std::uint64_t, unsigned char* figures) {
    writeUint32(figures, readUint32(figures) + 1);
  });
}

// Night `night`: the users r (from 0) with r % every == night % every
// called, in place; each figure grows by an amount of its own that the
// night and the user decide, so that the tables' order moves too.
int night(std::uint64_t night, std::uint64_t every, const char* path) {
  using mervo::Figure;
  static constexpr Figure kGrown[] = {Figure::calls,    Figure::ulFiles,  Figure::dlFiles,
                                      Figure::ulKBytes, Figure::dlKBytes, Figure::messages};
  return changeFigures(path, every, night, [night](std::uint64_t record, unsigned char* figures) {
    std::uint64_t mix = (night * 0x9E3779B97F4A7C15ull) ^ (record * 0xBF58476D1CE4E5B9ull);
    for (Figure figure : kGrown) {
      unsigned char* value = figures + (mervo::record_layout::kFigureAt[figure] - kFiguresAt);
      mix ^= mix >> 31;
      mix *= 0x94D049BB133111EBull;
      writeUint32(value,
                  readUint32(value) + (figure == Figure::calls ? 1 : static_cast<std::uint32_t>(mix >> 58)));
    }
  });
}

int topUser(const char* name, const char* path) {
  constexpr std::int32_t kMost = 0x7FFFFFFF;
  User u;
  u.name = name;
  for (mervo::Figure figure : mervo::kFigures) u.figures[figure] = kMost;
  u.access = 10;
  writeFile(path, mervo::userRecordBytes(u));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: make_demo DIR | make_demo --generate N FILE | make_demo --top-user NAME FILE |"
      " make_demo --add-calls EVERY FILE | make_demo --night N EVERY FILE\n";
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--generate") == 0)
    return generate(std::strtoull(argv[2], nullptr, 10), argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--top-user") == 0) return topUser(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--add-calls") == 0)
    return addCalls(std::strtoull(argv[2], nullptr, 10), argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "--night") == 0)
    return night(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10), argv[4]);
  // An option it does not know is no directory name (write ./-x for one).
  if (argc == 2 && argv[1][0] != '-') return makeDemo(argv[1]);
  std::cerr << kUsage;
  return 2;
}
