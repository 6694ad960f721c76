#include "terminal/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

#include "base/environment.h"
#include "base/run_error.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_fit.h"
#include "terminal/terminal_glyphs.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_render.h"
#include "terminal/terminal_rescue.h"
#include "terminal/terminal_start_words.h"
#include "text/code_page_437.h"

// The only place that includes curses; term.h comes last because it
// defines plain words (lines, columns, bell) as macros.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace mervo {

namespace {

constexpr int kPollMilliseconds = 100;   // how soon a signal is noticed while waiting
constexpr int kEscapeMilliseconds = 25;  // a lone Esc, unless the user's ESCDELAY says otherwise

enum class CursorShape { Hidden, Normal, Tall };

// A terminfo string capability as it stands in the entry, or empty.
std::string rawCapability(const char* name) {
  const char* value = tigetstr(name);
  // Curses marks a capability that is no string by (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// What tputs would send for a capability (its padding dealt with), kept
// for writing once curses has let go of the terminal.
std::string* expansionTarget = nullptr;
int appendExpanded(int ch) {
  expansionTarget->push_back(static_cast<char>(ch));
  return ch;
}
std::string expanded(const std::string& value) {
  std::string out;
  expansionTarget = &out;
  tputs(value.c_str(), 1, appendExpanded);
  expansionTarget = nullptr;
  return out;
}

std::string capability(const char* name) {
  return expanded(rawCapability(name));
}
std::string cursorTo(int row, int column) {
  return expanded(tiparm(cursor_address, row, column));
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;  // a terminal that went away takes nothing more
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

struct Terminal::State : KeySource {
  SCREEN* screen = nullptr;
  bool closed = false;
  bool unicode = false;
  ColourScheme colours{ColourDepth::None, 0};
  AttributeStrings attributeStrings;
  int escapeMilliseconds = kEscapeMilliseconds;
  PendingSignal pending;
  bool keysRead = false;  // by an editor: what is typed ahead then is meant for it
  std::array<wchar_t, 256> glyphs{};
  std::string shapeCapability;  // Ss, where the terminal can set the cursor's shape
  bool shapeChanged = false;
  CursorShape shape = CursorShape::Hidden;
  std::optional<RawKey> pushedBack;  // read again before curses is asked
  int readableErrors = 0;
  std::optional<ScreenPicture> lastShown;

  ScreenFit fit(const ScreenPicture& model) const { return ScreenFit(model, LINES, COLS); }
  void takeTerminalSize();
  void setupColours();
  void setupGlyphs();
  void drawModel(const ScreenPicture& model, const ScreenFit& fit);
  void drawNotice();
  void setCursor(CursorShape wanted);
  void leaveAlternateScreen();
  std::string toPrompt(const ScreenPicture& model, const ScreenFit& fit) const;
  RawKey next(int milliseconds) override;
  void pushBack(RawKey key) override { pushedBack = key; }
  bool inputGone();
  void restore();
};

// Curses takes LINES and COLUMNS from the environment over the terminal's
// own size, and a shell that exports them would pin the size for good; so
// after each change (and at the start) the terminal is asked itself.
// resize_term, unlike resizeterm, queues no further size change.
void Terminal::State::takeTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row != LINES || size.ws_col != COLS) resize_term(size.ws_row, size.ws_col);
}

// Light grey on black is pair 0 where the pairs are few, and curses must
// then be told so; each other pair gets its colours once.
void Terminal::State::setupColours() {
  if (!has_colors() || start_color() == ERR) return;
  colours = ColourScheme(chooseColourDepth(true, COLORS, COLOR_PAIRS), COLOR_PAIRS);
  if (colours.usesPairZero()) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int pair = 1; pair <= colours.pairCount(); ++pair) {
    int foreground = 0, background = 0;
    colours.pairColours(pair, foreground, background);
    init_pair(static_cast<short>(pair), static_cast<short>(foreground), static_cast<short>(background));
  }
  AttributeStrings& strings = attributeStrings;
  const std::string setForeground = rawCapability("setaf");
  const std::string setBackground = rawCapability("setab");
  for (int colour = 0; colour < std::min(COLORS, 16); ++colour) {
    const auto n = static_cast<std::size_t>(colour);
    if (!setForeground.empty()) strings.foreground[n] = expanded(tiparm(setForeground.c_str(), colour));
    if (!setBackground.empty() && n < strings.background.size()) {
      strings.background[n] = expanded(tiparm(setBackground.c_str(), colour));
    }
  }
}

// Every byte drawn as its code page 437 glyph; where the locale is not
// UTF-8, or a glyph would not take one column, as its plain stand-in.
void Terminal::State::setupGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    wchar_t glyph = static_cast<wchar_t>(cp437ToUnicode(b));
    if (!unicode || wcwidth(glyph) != 1) glyph = 0;
    glyphs[b] = glyph;
  }
}

void Terminal::State::drawModel(const ScreenPicture& model, const ScreenFit& fit) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    if (row == fit.leftOut()) continue;
    const int line = fit.lineOf(row);
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell& cell = model.cell(row, column);
      const CellStyle style = colours.style(cell.fg, cell.bg);
      attr_t attributes = (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL);
      if (wchar_t glyph = glyphs[cell.ch]) {
        const wchar_t text[2] = {glyph, L'\0'};
        cchar_t wide;
        setcchar(&wide, text, attributes, static_cast<short>(style.pair), nullptr);
        mvwadd_wch(stdscr, line, column - 1, &wide);
      } else {
        const PlainGlyph plain = plainGlyph(cell.ch);
        chtype ch = plain.acs ? NCURSES_ACS(plain.acs) : static_cast<chtype>(plain.ascii);
        mvwaddch(stdscr, line, column - 1, ch | attributes | COLOR_PAIR(style.pair));
      }
    }
  }
}

void Terminal::State::drawNotice() {
  const std::vector<std::string> notice = sizeNotice(LINES, COLS);
  const int count = static_cast<int>(notice.size());
  const int top = std::max(0, (LINES - count) / 2);
  for (int n = 0; n < count && top + n < LINES; ++n) {
    const std::string& text = notice[static_cast<std::size_t>(n)];
    mvwaddstr(stdscr, top + n, std::max(0, (COLS - static_cast<int>(text.size())) / 2), text.c_str());
  }
}

// Hidden but in readEntry; there taller while insert mode is on: by the
// terminal's cursor style where it has one, else by curses' "very visible".
void Terminal::State::setCursor(CursorShape wanted) {
  if (wanted == shape) return;
  shape = wanted;
  if (wanted == CursorShape::Hidden) {
    curs_set(0);
    return;
  }
  if (shapeCapability.empty()) {
    curs_set(wanted == CursorShape::Tall ? 2 : 1);
    return;
  }
  curs_set(1);
  // Written straight away: curses would hold it back until its next refresh.
  writeAll(STDOUT_FILENO, expanded(tiparm(shapeCapability.c_str(), wanted == CursorShape::Tall ? 2 : 4)));
  shapeChanged = true;
}

RawKey Terminal::State::next(int milliseconds) {
  if (pushedBack) {
    RawKey key = *pushedBack;
    pushedBack.reset();
    return key;
  }
  wtimeout(stdscr, milliseconds);
  if (!unicode) {
    // Bytes as they come: the wide read would drop one beyond ASCII (a
    // meta key) that the locale has no character for.
    const int byte = wgetch(stdscr);
    if (byte == ERR) return {};
    readableErrors = 0;
    return {byte >= KEY_MIN ? RawKey::Code : RawKey::Character, byte};
  }
  wint_t ch = 0;
  const int result = wget_wch(stdscr, &ch);
  if (result == ERR) return {};
  readableErrors = 0;
  return {result == KEY_CODE_YES ? RawKey::Code : RawKey::Character, static_cast<int>(ch)};
}

// Whether a read that gave nothing did so because the terminal is gone:
// hung up, or at end of input (readable, yet nothing comes, again and again).
bool Terminal::State::inputGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return false;
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  if (!(input.revents & POLLIN)) {
    readableErrors = 0;
    return false;
  }
  return ++readableErrors >= 3;
}

// curses works on the alternate screen where the terminal has one, and
// leaving it at the end would wipe what the program showed last. Its first
// refresh sends the switch; the switch back follows at once, and both
// capabilities are emptied in curses' own copy (what tigetstr points to),
// so that curses draws on the normal screen and never switches again.
void Terminal::State::leaveAlternateScreen() {
  wrefresh(stdscr);
  char* enter = tigetstr("smcup");
  char* leave = tigetstr("rmcup");
  const auto present = [](const char* value) {
    // Curses marks a capability that is no string by (char*)-1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return value != nullptr && value != reinterpret_cast<char*>(-1);
  };
  if (!present(enter) || *enter == '\0') return;
  if (present(leave)) {
    // The switch back puts the cursor where the shell left it; curses
    // believes it at the top left, where its first refresh ended.
    writeAll(STDOUT_FILENO, expanded(leave) + cursorTo(0, 0));
    *leave = '\0';
  }
  *enter = '\0';
  clearok(curscr, TRUE);
}

// The cursor moved below the picture, for the shell's prompt; a picture
// that fills the terminal scrolls up to make room.
std::string Terminal::State::toPrompt(const ScreenPicture& model, const ScreenFit& fit) const {
  if (fit.shows()) {
    const PromptPlace prompt = promptPlace(model);
    const int line = fit.lineOf(prompt.row);
    if (line < LINES) return cursorTo(line, prompt.column - 1);
  }
  return cursorTo(LINES - 1, 0) + "\r\n";
}

void Terminal::State::restore() {
  if (closed) return;
  closed = true;
  endwin();
  delscreen(screen);
  screen = nullptr;
  disarmTerminalRescue();
}

Terminal::Terminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

Terminal::~Terminal() {
  if (state_->lastShown) {
    const ScreenPicture last = *state_->lastShown;
    close(last);
  } else {
    state_->restore();
  }
}

std::unique_ptr<Terminal> Terminal::open(PendingSignal pending) {
  if (!haveTerminal()) return nullptr;
  std::setlocale(LC_CTYPE, "");
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return nullptr;

  auto state = std::make_unique<State>();
  state->pending = std::move(pending);
  state->unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  state->screen = newterm(nullptr, stdout, stdin);
  if (state->screen == nullptr) return nullptr;
  std::unique_ptr<Terminal> terminal(new Terminal(std::move(state)));
  State& s = *terminal->state_;
  if (cursor_address == nullptr) return nullptr;  // the destructor gives the terminal back

  s.takeTerminalSize();
  raw();
  noecho();
  nonl();
  // The keypad stays off: the terminal's key sequences are decoded by
  // escapeKey alone, the same under every terminal type.
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  if (const char* delay = std::getenv(kEscapeDelayVariable))
    s.escapeMilliseconds = std::max(0, std::atoi(delay));
  curs_set(0);
  s.attributeStrings.reset = capability("sgr0");
  s.attributeStrings.bold = capability("bold");
  s.attributeStrings.reverse = capability("rev");
  s.setupColours();
  s.setupGlyphs();
  if (!rawCapability("Se").empty()) s.shapeCapability = rawCapability("Ss");

  std::string rescue = capability("cnorm") + capability("sgr0");
  if (!s.shapeCapability.empty()) rescue += capability("Se");
  armTerminalRescue(STDOUT_FILENO, modes, rescue);
  s.leaveAlternateScreen();
  return terminal;
}

std::string Terminal::whyNotOpened(const std::string& what) {
  if (!haveTerminal()) return {};
  const char* term = std::getenv(kTerminalTypeVariable);
  int found = 0;
  // Asked of the terminfo database alone, with no screen started.
  TERMINAL* asked = nullptr;
  TERMINAL* before = cur_term;
  const bool entry = setupterm(term, STDOUT_FILENO, &found) == OK;
  asked = entry ? cur_term : nullptr;
  const bool addressing = entry && cursor_address != nullptr;
  if (asked != nullptr) del_curterm(asked);
  set_curterm(before);
  if (!entry) return terminalStartWords(term, TerminalTrouble::entryMissing, what);
  if (!addressing) return terminalStartWords(term, TerminalTrouble::noCursorAddressing, what);
  return {};
}

void Terminal::show(const ScreenPicture& screen) {
  State& s = *state_;
  if (s.closed) return;
  s.lastShown = screen;
  werase(stdscr);
  CursorShape cursor = CursorShape::Hidden;
  const ScreenFit fit = s.fit(screen);
  if (!fit.shows()) {
    s.drawNotice();
  } else {
    s.drawModel(screen, fit);
    if (screen.cursorVisible()) {
      wmove(stdscr, fit.lineOf(screen.cursorRow()),
            std::min(screen.cursorColumn(), TextScreen::kColumns) - 1);
      cursor = screen.insertMode() ? CursorShape::Tall : CursorShape::Normal;
    }
  }
  // Hidden before the drawing and shown after it, so that it never flits
  // over the screen.
  if (cursor == CursorShape::Hidden) s.setCursor(cursor);
  wrefresh(stdscr);
  if (cursor != CursorShape::Hidden) s.setCursor(cursor);
  setTerminalRescueEnding(s.toPrompt(screen, fit));
}

std::string Terminal::waitKey(const ScreenPicture& screen) {
  State& s = *state_;
  s.keysRead = true;
  for (;;) {
    endIfSignalled(s.pending);
    const RawKey key = s.next(kPollMilliseconds);
    if (key.kind == RawKey::None) {
      if (s.inputGone()) throw ProgramInterrupted(SIGHUP);
      continue;
    }
    if (key.kind == RawKey::Code && key.value == KEY_RESIZE) {
      s.takeTerminalSize();
      show(screen);
      continue;
    }
    if (key.kind == RawKey::Code) continue;  // no other is asked for
    std::string text;
    if (key.value == 0x1b) {
      text = escapeKey(s, s.escapeMilliseconds);
    } else if (auto typed = characterKey(static_cast<char32_t>(key.value), s.unicode)) {
      text = *typed;
    } else {
      beep();
      continue;
    }
    if (text.empty()) continue;
    // Keys typed blind while the notice hides the screen are refused; only
    // Ctrl+C still gets through.
    if (!s.fit(screen).shows() && text != "\x03") {
      beep();
      continue;
    }
    return text;
  }
}

void Terminal::beep() {
  if (!state_->closed) ::beep();
}

PathEncoding Terminal::pathEncoding() const {
  return state_->unicode ? PathEncoding::Utf8 : PathEncoding::Bytes;
}

void Terminal::close(const ScreenPicture& last) {
  State& s = *state_;
  if (s.closed) return;
  const ScreenFit fit = s.fit(last);
  if (fit.shows()) show(last);
  // After endwin the cursor stands at the bottom; the rows are put back
  // (or printed, where the terminal was too small) and the cursor placed
  // below the picture, for the shell's prompt.
  std::string after;
  if (!fit.shows()) {
    after = capability("clear") + renderRows(last, s.colours, s.attributeStrings, s.unicode);
  } else {
    // Leaving, curses clears the terminal's bottom line: where that holds
    // a row of the picture, it is put back (short of its last cell where
    // writing there would scroll the screen).
    if (const int row = fit.rowOnBottomLine(LINES)) {
      const bool scrollsAtCorner = tigetflag("am") == 1 && tigetflag("xenl") != 1;
      after += cursorTo(LINES - 1, 0);
      after += renderCells(last, row, 1, TextScreen::kColumns - (scrollsAtCorner ? 1 : 0), s.colours,
                           s.attributeStrings, s.unicode);
    }
    after += s.toPrompt(last, fit);
  }
  if (s.shapeChanged) after += capability("Se");
  const bool discardTypedAhead = s.keysRead;
  s.restore();
  std::fflush(stdout);
  writeAll(STDOUT_FILENO, after);
  // Keys typed for an editor after its last one (the rest of a paste that
  // held an F10 or a D, say) would otherwise go to the shell.
  if (discardTypedAhead) tcflush(STDIN_FILENO, TCIFLUSH);
}

bool haveTerminal() {
  const char* term = std::getenv(kTerminalTypeVariable);
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term != nullptr && *term != '\0' &&
         std::strcmp(term, "dumb") != 0;
}

}  // namespace mervo
