// Writes the seed corpus of every fuzz target into DIR/<target>/: small
// hand-made inputs in each target's input layout (see the comment at the
// top of each fuzz/*_fuzzer.cpp). Run it again after a layout changes:
//
//   make_seeds fuzz/corpus

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

#include "testing/user_record_builder.h"

namespace {

using Bytes = std::string;

// Builds each seed as a byte string and writes it to a file of its own under this directory. Small
// helpers such as u16, byte, crlf and ext make the pieces, layout helpers put the header bytes of
// five targets in front of them, and the Seeds functions hand the results to put. This path is the
// one piece of mutable state they share. main must set it before the first Seeds function runs,
// because an empty root would make the target directories relative to the working directory.
std::filesystem::path root;

// Creates the target's directory on demand and replaces a seed of the same name. Seeds from an
// earlier run that are no longer listed stay on disk.
void put(const std::string& target, const std::string& name, const Bytes& data) {
  const auto dir = root / target;
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers both the open
  // and the write. Exiting here leaves the remaining seeds unwritten.
  if (!out) {
    std::cerr << "make_seeds: cannot write " << (dir / name) << "\n";
    std::exit(1);
  }
}

// A count of zero or less gives an empty string.
Bytes repeat(const Bytes& bytes, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) out += bytes;
  return out;
}

// Low byte first: 1500 is 0x05DC and becomes DC 05. Bits above the sixteenth are dropped, so a
// larger value wraps.
Bytes u16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The count constructor keeps a zero as one real NUL byte. Only the low eight bits survive, so -1
// becomes FF.
Bytes byte(int value) {
  return Bytes(1, static_cast<char>(value));
}

// One users.tor record with every text field filled, as a caller of the
// board leaves it; the comment's length byte says less than its text.
Bytes record(const std::string& name, std::int32_t calls = 0, std::int32_t ulFiles = 0,
             std::int32_t dlFiles = 0, std::int32_t ulKBytes = 0, std::int32_t dlKBytes = 0,
             std::int32_t messages = 0, std::uint16_t access = 10, std::int32_t cps = 0,
             const std::string& password = "pw", std::int16_t lines = 0) {
  mervo::UserFields u;
  u.name = name;
  u.location = "Town";
  u.organization = "Org";
  u.address1 = "Street 1";
  u.address3 = "Flat 3";
  u.password = password;
  u.homePhone = "555-1234";
  u.dataPhone = "555-9876";
  u.language = "English";
  u.flags = "ABCD";
  u.aka = "2:5020/1";
  u.figures[mervo::Figure::calls] = calls;
  u.figures[mervo::Figure::ulFiles] = ulFiles;
  u.figures[mervo::Figure::dlFiles] = dlFiles;
  u.figures[mervo::Figure::ulKBytes] = ulKBytes;
  u.figures[mervo::Figure::dlKBytes] = dlKBytes;
  u.figures[mervo::Figure::messages] = messages;
  u.figures[mervo::Figure::cps] = cps;
  u.protocol = 'Z';
  u.lines = lines;
  u.access = access;
  u.patches = {{292, "\x05" + ("a comment" + std::string(31, '.'))}};
  return mervo::userRecordBytes(u);
}

// The last line gets its CR LF too, and an empty string becomes a blank line.
Bytes crlf(std::initializer_list<std::string> lines) {
  Bytes out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// list_run: options, room, changed length, setup.dat length, setup.dat, users.tor.
Bytes listRun(int options, const Bytes& setup, const Bytes& users, int room = 0, int changed = 0) {
  // The length of setup goes in front of it so that the two files can be told apart; users needs
  // none, as it runs to the end of the input. The length has two bytes, so setup must stay below
  // 65536 bytes.
  return byte(options) + u16(room) + u16(changed) + u16(static_cast<int>(setup.size())) + setup + users;
}

void listRunSeeds() {
  const Bytes setupOk = crlf(
      {"/bbs", "255", "200", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0"});
  // Has the same 19 lines as setupOk but spells them unevenly: &HC8 is 200 in BASIC's hex
  // notation, and the flags include a blank line, a letter and values padded with a space or a
  // zero.
  const Bytes setupMixed = crlf({"bbs", "  255", "&HC8", "0", "1", "Y", "", "1", "1", "0", "0", "9", "1", "1",
                                 "01", "0", "1", "1 ", "N"});
  const Bytes users3 = record("Alice", 10, 1, 2, 30, 40, 5, 255, 2400) +
                       record("Bob", 3, 0, 9, 0, 900, 1, 200, 33600) +
                       record("Carol", 7, 4, 4, 44, 44, 0, 10, 14400);
  Bytes users12;
  // Cycling three levels over twelve users makes each level occur four times. The call counts i *
  // 7 % 13 run 0, 7, 1, 8 and so on, all different and not in file order, while i % 4 makes
  // message counts repeat.
  const std::uint16_t levels[] = {10, 255, 200};
  for (int i = 0; i < 12; ++i) {
    users12 += record("User " + std::to_string(i), i * 7 % 13, i, 12 - i, i * 100, (12 - i) * 50, i % 4,
                      levels[i % 3], 1000 * i);
  }
  // Puts limits and negative numbers into one record, with a name made wholly of FF bytes.
  const Bytes odd = record(std::string(36, '\xFF'), -1, INT32_MIN, INT32_MAX, -5, 0, INT32_MAX, 65535, -1,
                           std::string(15, 'x'), -1);
  put("list_run", "empty_user_file", listRun(0, setupOk, ""));
  put("list_run", "three_users", listRun(0x18, setupOk, users3));
  put("list_run", "twelve_users_old_files", listRun(0x02 | 0x08, setupMixed, users12));
  put("list_run", "partial_last_record", listRun(0x10, setupOk, users3.substr(0, 936)));
  put("list_run", "extreme_values", listRun(0x18, setupOk, odd + record("", 0, 0, 0, 0, 0, 0, 0, 0, "")));
  put("list_run", "disk_fills", listRun(0x01 | 0x02, setupOk, users3, 1500));
  put("list_run", "signal_pending", listRun(0x04 | 0x02, setupOk, users3));
  put("list_run", "short_setup", listRun(0, crlf({"/bbs", "255"}), users3));
  // The second name is 18 CR LF pairs, 36 bytes with no visible character. Call counts of 50 and
  // 60 lie above the highest in users12, which is 12.
  const Bytes crlfNames = record("Line\r\nbreaks\r\n", 50, 5, 5, 5, 5, 5, 10, 5) +
                          record(repeat("\r\n", 18), 60, 6, 6, 6, 6, 6, 10, 6);
  put("list_run", "names_with_line_ends", listRun(0x18, setupOk, users12 + crlfNames));
  // Bit 0x20 goes with the changed length, and the seeds that pass no such length leave it clear.
  // The length passes through u16, so it must stay below 65536 to arrive whole.
  put("list_run", "user_file_grows",
      listRun(0x20 | 0x18, setupOk, users3, 0, static_cast<int>(users3.size()) * 4 + 100));
  put("list_run", "user_file_shrinks", listRun(0x20 | 0x08, setupOk, users12, 0, 1000));
  put("list_run", "user_file_emptied", listRun(0x20, setupOk, users3, 0, 0));
  // Only the 16 flag lines; the path and the two numbers are put in front to make up 19 lines.
  const Bytes allOnes =
      crlf({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
  put("list_run", "user_file_missing", listRun(0, crlf({"/", "255", "200"}) + allOnes, users3));
  put("list_run", "no_mervo_directory", listRun(0, crlf({"/plain", "255", "200"}) + allOnes, users3));
}

void textLinesSeeds() {
  put("text_lines", "setup_sample",
      crlf({"/bbs", "255", "200", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1",
            "0"}));
  put("text_lines", "numbers",
      crlf({"&H1F", "&O17", "&777", " 1 2 3 ", "1.5e3", "-0", "+7", "2147483647.5", "-2147483648.5", "1D-2",
            ".", "1e999"}));
  // The NUL is added as a char because a C string literal would end at it. "after" is split off
  // since its "a" would otherwise extend the \x1a escape.
  put("text_lines", "nul_ctrl_z", Bytes("a") + '\0' + "b\r\nno lf\rlf only\n\r\n\x1a" + "after");
  put("text_lines", "no_line_end", "12345678901234567890");
  put("text_lines", "round_trip", "\xff\xff\xff\xff\xff\xff\x1f\x80");
}

// A key without a character: NUL and its PC scan code.
Bytes ext(int code) {
  // The NUL needs the count constructor: a "\0" literal would convert to an empty string and leave
  // the code looking like a typed character.
  return Bytes(1, '\0') + byte(code);
}
// Without the NUL these codes are plain letters: 72 is H, 80 is P, 75 is K, 77 is M and 68 is D.
// Some editor seeds below send those letters bare.
const Bytes kUp = ext(72), kDown = ext(80), kLeft = ext(75), kRight = ext(77), kF10 = ext(68);
const Bytes kHome = ext(71), kEnd = ext(79), kIns = ext(82), kDel = ext(83);
const Bytes kCtrlLeft = ext(115), kCtrlRight = ext(116), kCtrlEnd = ext(117);

// read_entry: row, column, prompt length, colours, keys.
Bytes entry(int row, int column, int prompt, int colours, const Bytes& keys) {
  return byte(row - 1) + byte(column - 1) + byte(prompt) + byte(colours) + keys;
}

void readEntrySeeds() {
  put("read_entry", "plain", entry(2, 1, 0, 0x07, "  abc  \r"));
  // The same text with a comma comes twice, first bare and then in quotes, each ended by its own
  // CR.
  put("read_entry", "redo", entry(2, 1, 0, 0x07, "a,b\r\"a,b\"\r"));
  put("read_entry", "editing_keys",
      entry(10, 30, 5, 0x1e,
            "hello world" + kHome + kIns + ">> " + kEnd + kCtrlLeft + kCtrlEnd + kLeft + kDel + "\x08\tX" +
                kCtrlRight + kRight + kRight + "\x1bnew\r"));
  put("read_entry", "long_wrapping",
      entry(24, 70, 11, 0x0f, std::string(300, 'x') + kHome + kIns + "yy" + kUp + kF10 + "\r"));
  put("read_entry", "pending_column", entry(25, 1, 80, 0x07, "\r" + std::string(90, 'q') + "\r"));
  put("read_entry", "ctrl_c", entry(5, 5, 0, 0x07, "abc\x03"));
}

// field_entry: row, column, width, colours, keys.
Bytes fieldEntry(int row, int column, int width, int colours, const Bytes& keys) {
  return byte(row - 1) + byte(column - 1) + byte(width - 1) + byte(colours) + keys;
}

void fieldEntrySeeds() {
  // The text is 5 + 8 * 8 = 69 characters, longer than the 42 columns of the field.
  put("field_entry", "path_field",
      fieldEntry(2, 35, 42, 0x05, "/srv/" + repeat("tornado/", 8) + kHome + "\r"));
  put("field_entry", "value_field",
      fieldEntry(
          3, 62, 8, 0x09,
          "ABCDEFGHIJKL" + kHome + kRight + kRight + kIns + "xy" + kCtrlLeft + kDel + kEnd + "\x08\r"));
  put("field_entry", "refused", fieldEntry(13, 62, 8, 0x09, "a,b\r" + kDel + "\r\"x\"y\r\x1bok\r"));
  put("field_entry", "full",
      fieldEntry(24, 1, 10, 0x07, repeat("0123456789", 26) + kHome + kCtrlEnd + "\t\r"));
  put("field_entry", "row_end", fieldEntry(25, 76, 20, 0x1e, "abcdefgh" + kLeft + kLeft + "\x03"));
  put("field_entry", "narrow", fieldEntry(1, 1, 2, 0x07, "abc" + kHome + kRight + kRight + kRight + "\r"));
}

// setup_editor: which setup.dat, options, room, keys.
Bytes setupKeys(int variant, int options, int room, const Bytes& keys) {
  return byte(variant) + byte(options) + byte(room) + keys;
}

void setupEditorSeeds() {
  put("setup_editor", "leave", setupKeys(0, 0, 0, "\x1b"));
  put("setup_editor", "save_unchanged", setupKeys(1, 0, 0, kF10));
  put("setup_editor", "toggle_and_save",
      setupKeys(0, 0, 0, repeat(kDown, 3) + "\r" + kRight + "\r" + kLeft + repeat(kDown, 7) + kUp + "\rD"));
  put("setup_editor", "edit_path",
      setupKeys(2, 0, 0, "\r   /New/Path  \r" + kDown + "\r" + "a,b\r12\r" + repeat(kUp, 2) + "\r\r\x1b"));
  put("setup_editor", "long_entry", setupKeys(2, 0, 0, "\r" + std::string(120, 'L') + "\r" + kF10));
  put("setup_editor", "disk_full", setupKeys(0, 1, 30, "\r\r" + repeat(kDown, 4) + "\r" + kF10));
  put("setup_editor", "ctrl_c", setupKeys(0, 0, 0, kDown + "\rabc\x03"));
  // The input stops without Esc or F10. Its last four letters are the scan codes of down, up,
  // right and left without their NUL.
  put("setup_editor", "keys_run_out", setupKeys(1, 0, 0, repeat(kDown, 5) + "PHMK"));
}

// script_editor: which set of files, options, room (two bytes), keys.
Bytes scriptKeys(int fileSet, int options, int room, const Bytes& keys) {
  return byte(fileSet) + byte(options) + u16(room) + keys;
}

void scriptEditorSeeds() {
  put("script_editor", "leave", scriptKeys(0, 0, 0, "\x1b"));
  put("script_editor", "save_unchanged", scriptKeys(1, 0, 0, kF10));
  put("script_editor", "edit_and_keep",
      scriptKeys(0, 0, 0,
                 "\r\r" + kDown + "\r  NEWNAME12345  \r" + repeat(kDown, 5) + "\r\r" + kDown + "\r" + kF10 +
                     kDown + "\r" + kUp + "\r" + "x,y\r9\r\x1b" + kF10));
  put("script_editor", "drop_changes",
      scriptKeys(2, 0, 0,
                 kUp + "\r" + kUp + "\rlong entry text\r" + "\x1b" + repeat(kDown, 2) + "\r" +
                     std::string(11, 'P') + "\r\r" + "\x1b\x1b"));
  // The ten H and the two closing D have no NUL in front, so they arrive as letters and not as the
  // up and F10 keys.
  put("script_editor", "long_values",
      scriptKeys(2, 0, 0,
                 repeat(kDown, 2) + "\r" + kUp + "\r\r" + std::string(10, 'H') + "\r" +
                     std::string(200, 'w') + "\r" + "D" + "D"));
  put("script_editor", "disk_full", scriptKeys(0, 1, 200, kDown + kF10));
  put("script_editor", "ctrl_c", scriptKeys(1, 0, 0, "\r" + kDown + "\rab\x03"));
}

// web_settings: a mervo.ini; its first half also the title of a page and
// the rest a user's name.
void webSettingsSeeds() {
  put("web_settings", "sample",
      "[web]\npage = /var/www/bbs/top10.html\ntitle = Pelvane BBS\ncodepage = 437\n");
  put("web_settings", "dos_bom",
      "\xEF\xBB\xBF; comment\r\n[web]\r\npage: mervo/top.html ; here\r\ncodepage = 866\r\n  continued\r\n");
  put("web_settings", "faults", "[www]\nkey\n[web\ncodepage = UTF-8\n<script>&amp;\x01\x8E");
  put("web_settings", "history",
      "[History]\rperiods = week, Month ; two\rweek_starts = sunday\rkeep_days = 400\r[WEB]\r\n"
      "Page = top10.html\njson = top10.json\r\n");
  put("web_settings", "mixed_ends", "[web] page = a.html\r\n[history]\nperiods = day,,year\rkeep_days = 9\n");
  put("web_settings", "metrics",
      "[Metrics]\r\nfile = /var/lib/prometheus/node-exporter/mervo.prom\r\n[web]\npage = top.prom\n");
}

}  // namespace

// Returns 2 for a wrong argument count; a seed that can't be written ends the program with 1 from
// within put.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds DIR\n";
    return 2;
  }
  root = argv[1];
  listRunSeeds();
  textLinesSeeds();
  readEntrySeeds();
  fieldEntrySeeds();
  setupEditorSeeds();
  scriptEditorSeeds();
  webSettingsSeeds();
  return 0;
}
