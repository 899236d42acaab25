// The terminal device: ncursesw draws the cell buffer (only changed cells go out), textui's
// own decoder turns the bytes read from the terminal into PC key codes and mouse releases.
#include "terminal_device.h"

#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <textui/platform/cp437.h>
#include <textui/platform/keyboard.h>
#include <textui/platform/keys.h>
#include <textui/platform/mouse_driver.h>
#include <textui/platform/screen.h>
#include <textui/platform/video.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "gpm_mouse.h"
#include "terminal_options.h"
#include "terminal_signals.h"
#include "terminfo_probe.h"

// ncurses last: its macros and global names stay out of everything above.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace textui {

namespace {

constexpr const char* XTERM_MODES_ON = "\x1b[?1036s\x1b[?1036h\x1b[?2004h";
constexpr const char* XTERM_MODES_OFF = "\x1b[?2004l\x1b[?1036r";
constexpr KeyCode KC_CTRL_L = 0x260C;
constexpr long PIT_HZ = 1193180;  // the PC timer clock that KIOCSOUND divides

// A terminfo string, or "" where the terminal has none.
std::string cap(const char* name) {
  char* s = ::tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

void copy_into(char* dst, std::size_t cap_size, std::size_t* len, const std::string& s) {
  textui::copy_into(dst, cap_size, len, s.data(), s.size());
}

short pair_for(ColorPairs* cp, std::uint8_t attr, attr_t* a) {
  int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  if ((attr & 0x80) != 0) *a |= A_BLINK;
  if (!cp->colors) {
    if (bg > (fg & 7)) *a |= A_REVERSE;
    if ((fg & 8) != 0) *a |= A_BOLD;
    return 0;
  }
  if (cp->ncolors < 16) {
    if ((fg & 8) != 0) *a |= A_BOLD;
    fg &= 7;
  }
  short& p = cp->pairs[fg * 8 + bg];
  if (p < 0) {
    if (cp->next >= COLOR_PAIRS) return 0;
    ::init_pair(cp->next, static_cast<short>(pc_to_ansi(fg)), static_cast<short>(pc_to_ansi(bg)));
    p = cp->next++;
  }
  return p;
}

}  // namespace

// ncurses sends a frame in many small writes (a line each); it writes into a memory file
// instead, and each frame goes to the terminal in one write.
void TerminalDevice::flush_out(const std::string& extra) {
  const off_t n = ::lseek(frame_fd_, 0, SEEK_CUR);
  if (n > 0) {
    frame_.resize(static_cast<std::size_t>(n));
    const ssize_t got = ::pread(frame_fd_, frame_.data(), frame_.size(), 0);
    frame_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    [[maybe_unused]] const int t = ::ftruncate(frame_fd_, 0);
    ::lseek(frame_fd_, 0, SEEK_SET);
  } else {
    frame_.clear();
  }
  frame_.insert(frame_.end(), extra.begin(), extra.end());
  if (!frame_.empty() && !gone_) write_all(out_fd_, frame_.data(), frame_.size());
}

bool TerminalDevice::start_curses() {
  const char* env_term = std::getenv("TERM");
  const char* candidates[] = {env_term, "xterm-256color", "xterm"};
  // ncurses cannot ask the memory file for the size: it takes it from LINES and COLUMNS,
  // which are put back afterwards.
  winsize ws{};
  const bool sized = ::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0;
  const char* old_lines = std::getenv("LINES");
  const char* old_cols = std::getenv("COLUMNS");
  const std::string saved_lines = old_lines != nullptr ? old_lines : "";
  const std::string saved_cols = old_cols != nullptr ? old_cols : "";
  if (sized) {
    ::setenv("LINES", std::to_string(ws.ws_row).c_str(), 1);
    ::setenv("COLUMNS", std::to_string(ws.ws_col).c_str(), 1);
  }
  bool blind = false;  // TERM is known but cannot place the cursor (dumb)
  for (const char* name : candidates) {
    if (name == nullptr || *name == '\0') continue;
    const TermKnown known = terminfo_probe(name, out_fd_);
    blind = blind || (known == TermKnown::blind && name == env_term);
    if (known != TermKnown::usable) continue;
    scr_ = ::newterm(name, ofp_, ifp_);
    if (scr_ != nullptr) {
      term_ = name;
      break;
    }
  }
  if (sized) {
    if (old_lines != nullptr)
      ::setenv("LINES", saved_lines.c_str(), 1);
    else
      ::unsetenv("LINES");
    if (old_cols != nullptr)
      ::setenv("COLUMNS", saved_cols.c_str(), 1);
    else
      ::unsetenv("COLUMNS");
  }
  if (scr_ == nullptr) {
    std::fprintf(stderr, "textui: no terminal description for TERM=%s, nor for xterm\n",
                 env_term != nullptr ? env_term : "(unset)");
    return false;
  }
  if (env_term == nullptr || term_ != env_term)
    std::fprintf(stderr, "textui: %s \"%s\", using %s\n",
                 blind ? "terminal type that cannot place the cursor" : "unknown terminal type",
                 env_term != nullptr ? env_term : "", term_.c_str());
  ::set_term(scr_);
  return true;
}

bool TerminalDevice::open(int in_fd, int out_fd) {
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  int p[2];
  if (::pipe2(p, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  pipe_r_ = p[0];
  g_sig.pipe_w = p[1];
  g_sig.out_fd = out_fd;
  frame_fd_ = ::memfd_create("textui-frame", MFD_CLOEXEC);
  ofp_ = frame_fd_ >= 0 ? ::fdopen(frame_fd_, "w") : nullptr;
  ifp_ = ::fdopen(::fcntl(in_fd, F_DUPFD_CLOEXEC, 0), "r");
  if (ofp_ == nullptr || ifp_ == nullptr) return false;
  const TerminalOptions& opts = terminal_settings();
  install_signals(opts.signals == TerminalSignals::chain);
  g_sig.hangup_is_lost = opts.on_lost != nullptr;
  {
    // ncurses would take over the signals still at their default action.
    const CursesSignalGuard guard;
    if (!start_curses()) return false;
  }

  alt_screen_ = opts.alt_screen;
  ctrl_z_key_ = opts.ctrl_z_key;
  wheel_ = opts.wheel;
  const char* codeset = ::nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  xterm_ = term_is_xterm_like(term_.c_str());
  linux_ = term_is_linux_console(term_.c_str());
  // On xterm-like terminals libgpm would only ask for xterm's mouse reports, as the device does.
  gpm_vc_ = gpm_mouse_vc(out_fd);
  if (opts.mouse && !xterm_ && (linux_ || gpm_vc_ > 0)) set_gpm(true);
  gpm_ = gpm_mouse_fd() >= 0;
  gpm_wanted_ = gpm_;
  mouse_ = opts.mouse && (xterm_ || gpm_);
  term_decoder_init(&dec_, static_cast<unsigned>(opts.esc_delay_ms), utf8_);

  ::raw();
  ::noecho();
  ::nonl();
  ::typeahead(-1);  // never cut a frame short because keys are waiting: we read them ourselves
  ::intrflush(stdscr, FALSE);
  ::leaveok(stdscr, FALSE);
  termios t{};
  tcgetattr(out_fd, &t);
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK |
                                      BRKINT | PARMRK);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_cflag |= CS8;
  // ncurses moves the cursor with tabs: the terminal must not expand them.
  t.c_oflag = (t.c_oflag & ~static_cast<tcflag_t>(TABDLY)) | TAB0;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(out_fd, TCSADRAIN, &t);
  g_sig.raw = t;
  ::def_prog_mode();

  width_ = std::clamp(COLS, SCREEN_MIN_COLUMNS, SCREEN_MAX_COLUMNS);
  height_ = std::clamp(LINES, SCREEN_MIN_ROWS, SCREEN_MAX_ROWS);
  if (opts.screen_cols > 0) {
    width_ = opts.screen_cols;
    height_ = opts.screen_rows;
  }

  std::fill(std::begin(colors_.pairs), std::end(colors_.pairs), static_cast<short>(-1));
  if (::has_colors()) {
    ::start_color();
    colors_.colors = true;
    colors_.ncolors = COLORS;
    // Pair 0 stands for light grey on black, the blank screen.
    if (::assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK) colors_.pairs[7 * 8 + 0] = 0;
  }

  const bool decscusr = xterm_ || !cap("Ss").empty();
  if (linux_) {
    look_seq_[1] = "\x1b[?2c";
    look_seq_[2] = "\x1b[?6c";
  } else if (decscusr) {
    look_seq_[1] = "\x1b[3 q";
    look_seq_[2] = "\x1b[1 q";
  }
  const std::string smcup = cap("smcup"), rmcup = cap("rmcup");
  const std::string smkx = cap("smkx"), rmkx = cap("rmkx");

  // The screen as the program finds it: blanks in 0x07 (ncurses clears it).
  ::werase(stdscr);
  ::wnoutrefresh(stdscr);
  ::doupdate();
  flush_out();
  if (!alt_screen_) {
    // ncurses entered the alternate screen on its own; leave it and keep it from coming back.
    write_str(rmcup.c_str());
    for (const char* name : {"smcup", "rmcup"}) {
      char* s = ::tigetstr(name);
      if (s != nullptr && s != reinterpret_cast<char*>(-1)) *s = '\0';
    }
    ::clearok(curscr, TRUE);
  }

  std::string on = smkx, off;
  if (xterm_) on += XTERM_MODES_ON;
  if (mouse_) off += MOUSE_OFF;
  if (xterm_) off += XTERM_MODES_OFF;
  off += rmkx;
  if (linux_)
    off += "\x1b[?0c";
  else if (decscusr)
    off += "\x1b[0 q";
  off += cap("cnorm") + cap("sgr0");
  modes_off_ = off;
  if (alt_screen_) {
    off += rmcup;
  } else {
    const std::string cup = cap("cup");
    if (!cup.empty()) off += ::tiparm(cup.c_str(), LINES - 1, 0);
    off += "\r\n";
  }
  copy_into(g_sig.restore, sizeof g_sig.restore, &g_sig.restore_len, off);
  copy_into(g_sig.reenter, sizeof g_sig.reenter, &g_sig.reenter_len, (alt_screen_ ? smcup : "") + on);
  write_str(on.c_str());
  need_full_ = true;
  return true;
}

void TerminalDevice::close() {
  set_gpm(false);
  if (scr_ != nullptr) {
    // Modes ncurses does not know about go first; endwin then leaves its own.
    if (!gone_) write_str(modes_off_.c_str());
    ::endwin();
    flush_out();
    if (!gone_ && !alt_screen_) write_str("\r\n");
    tcsetattr(out_fd_, TCSADRAIN, &g_sig.orig);
    ::delscreen(scr_);
    scr_ = nullptr;
  }
  remove_signals();
  if (ofp_ != nullptr) std::fclose(ofp_);
  if (ifp_ != nullptr) std::fclose(ifp_);
  for (int fd : {in_fd_, out_fd_, pipe_r_, g_sig.pipe_w}) {
    if (fd >= 0) ::close(fd);
  }
  g_sig.out_fd = g_sig.pipe_w = -1;
}

void TerminalDevice::put_cell(int row, int col, Cell cell) {
  attr_t a = A_NORMAL;
  const short pair = pair_for(&colors_, cell.attr, &a);
  if (utf8_) {
    wchar_t wc[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
    cchar_t cc{};
    ::setcchar(&cc, wc, a, pair, nullptr);
    ::mvwadd_wch(stdscr, row, col, &cc);
  } else {
    const char acs = cp437_acs(cell.ch);
    const chtype ch = acs != 0
                          ? NCURSES_ACS(acs)
                          : static_cast<chtype>(static_cast<unsigned char>(cp437_ascii(cell.ch)));
    ::mvwaddch(stdscr, row, col, ch | a | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void TerminalDevice::present() {
  if (scr_ == nullptr || gone_) return;
  if (need_full_) ::werase(stdscr);
  const int rows = std::min(height_, LINES), cols = std::min(width_, COLS);
  const Cell* cells = screen_cells();
  for (int r = 0; r < rows; ++r) {
    if (!need_full_ && !screen_row_damaged(r + 1)) continue;
    for (int c = 0; c < cols; ++c) put_cell(r, c, cells[r * width_ + c]);
  }
  const ScreenState st = screen_state();
  const int x = st.win_left + st.cursor_x - 2, y = st.win_top + st.cursor_y - 2;
  const bool visible = look_ != CursorLook::hidden && x >= 0 && y >= 0 && x < cols && y < rows;
  if (visible) ::wmove(stdscr, y, x);
  if ((visible ? 1 : 0) != curs_state_) {
    curs_state_ = visible ? 1 : 0;
    ::curs_set(curs_state_);
    // Showing it may reset the shape (the Linux console's cnorm does).
    if (visible) shown_look_ = CursorLook::hidden;
  }
  if (need_full_) ::clearok(curscr, TRUE);
  ::wnoutrefresh(stdscr);
  ::doupdate();
  need_full_ = false;
  std::string extra;
  if (visible && look_ != shown_look_) {
    shown_look_ = look_;
    extra = look_seq_[static_cast<int>(look_)];
  }
  flush_out(extra);
}

void TerminalDevice::cursor_shape_changed(std::uint8_t start, std::uint8_t end) {
  look_ = cursor_look(start, end);
}

void TerminalDevice::set_gpm(bool on) {
  gpm_wanted_ = on;
  g_sig.gpm_fd = -1;
  if (on)
    gpm_mouse_open(gpm_vc_);
  else
    gpm_mouse_close();
  g_sig.gpm_fd = gpm_mouse_fd();
}

void TerminalDevice::read_mouse() {
  if (g_sig.gpm_fd < 0) return;
  gpm_mouse_read(&events_);
  g_sig.gpm_fd = gpm_mouse_fd();
}

void TerminalDevice::mouse_reporting_changed(bool enabled) {
  // gpm does the console's own selection while nobody is connected.
  if (gpm_) {
    set_gpm(enabled);
    return;
  }
  if (!mouse_ || enabled == static_cast<bool>(g_sig.mouse_on)) return;
  g_sig.mouse_on = enabled ? 1 : 0;
  write_str(enabled ? MOUSE_ON : MOUSE_OFF);
}

void TerminalDevice::tone(unsigned hz) {
  if (hz == 0) return;
  tone_hz_ = hz;
  tone_start_ = now_ms();
  tone_ioctl_ = linux_ && ::ioctl(out_fd_, KIOCSOUND, PIT_HZ / static_cast<long>(hz)) == 0;
  g_sig.tone_on = tone_ioctl_;
  if (!linux_) write_str("\a");
}

void TerminalDevice::silence() {
  if (tone_hz_ == 0) return;
  if (tone_ioctl_) {
    ::ioctl(out_fd_, KIOCSOUND, 0);
  } else if (linux_) {
    // The console's bell at the tone's pitch and length, then its own settings back.
    char buf[96];
    const unsigned ms =
        static_cast<unsigned>(std::min<std::uint64_t>(now_ms() - tone_start_, 2000));
    std::snprintf(buf, sizeof buf, "\x1b[10;%u]\x1b[11;%u]\a\x1b[10]\x1b[11]", tone_hz_, ms);
    write_str(buf);
  }
  tone_hz_ = 0;
  tone_ioctl_ = false;
  g_sig.tone_on = 0;
}

// Nothing more is read or written; the program hears of it at the end of the wait or poll.
void TerminalDevice::terminal_gone() {
  gone_ = true;
  g_sig.active = 0;
}

bool TerminalDevice::tell_lost() {
  if (!gone_ || lost_told_) return false;
  lost_told_ = true;
  return true;
}

void TerminalDevice::resize() {
  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  ::resize_term(ws.ws_row, ws.ws_col);
  need_full_ = true;
}

void TerminalDevice::handle_messages() {
  char buf[64];
  bool repaint = false, continued = false;
  for (;;) {
    const ssize_t n = ::read(pipe_r_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == MSG_RESIZE) resize();
      if (buf[i] == MSG_CONTINUED) continued = true;
      if (buf[i] == MSG_HANGUP) terminal_gone();
      repaint = true;
    }
  }
  // Suspending showed the cursor in the terminal's own shape: ncurses and we forget what we
  // set, so the repaint sets both again.
  if (continued) {
    ::curs_set(1);
    curs_state_ = 1;
    shown_look_ = CursorLook::hidden;
  }
  // The connection was shut down on suspend.
  if (continued && gpm_wanted_) {
    set_gpm(false);
    set_gpm(true);
  }
  if (repaint) {
    need_full_ = true;
    present();
  }
}

void TerminalDevice::read_input() {
  std::uint8_t buf[4096];
  for (;;) {
    const ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      term_decoder_feed(&dec_, buf, static_cast<std::size_t>(n), now_ms(), &events_);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    terminal_gone();
    break;
  }
  term_decoder_tick(&dec_, now_ms(), &events_);
}

void TerminalDevice::deliver() {
  // Events are taken out first: suspending may run the loop again.
  std::vector<TermEvent> evs;
  evs.swap(events_);
  for (const TermEvent& e : evs) {
    switch (e.kind) {
      case TermEventKind::key:
        if (e.key == KC_CTRL_Z && !ctrl_z_key_) {
          // Where nobody could resume us (no job control, an orphaned group) Ctrl-Z does
          // nothing; the raw mode stays. Raised, it reaches the program's own handler too.
          if (stop_possible()) {
            if (terminal_settings().signals == TerminalSignals::chain)
              ::raise(SIGTSTP);
            else
              suspend_now();
          }
        } else if (e.key == KC_CTRL_L) {
          need_full_ = true;
        } else {
          kbd_push(e.key);
        }
        break;
      case TermEventKind::paste:
        if (kbd_paste_welcome()) kbd_push(e.key);
        break;
      case TermEventKind::release:
        if (e.col < width_ && e.row < height_) mdrv_post_release(e.button, e.col, e.row);
        break;
      case TermEventKind::wheel:
        // A notch is the arrow key only while mouse input is on; off, the wheel is the
        // terminal's again, and a report still on its way is dropped.
        if (wheel_ && mdrv_enabled()) kbd_push(e.key);
        break;
    }
  }
  handle_messages();
}

void TerminalDevice::poll() {
  if (scr_ == nullptr || gone_) return;
  read_input();
  read_mouse();
  deliver();
  // Last: the program's callback may stop the device.
  if (tell_lost()) terminal_lost_notify();
}

void TerminalDevice::wait() {
  if (scr_ == nullptr) return;
  // Without a terminal every wait ends with Esc, so that the program's loops unwind.
  if (gone_) {
    kbd_push(KC_ESC);
    if (tell_lost()) terminal_lost_notify();
    return;
  }
  int timeout = -1;
  std::uint64_t at = 0;
  if (term_decoder_deadline(&dec_, &at)) {
    const std::uint64_t now = now_ms();
    timeout = at > now ? static_cast<int>(std::min<std::uint64_t>(at - now, 60'000)) : 0;
  }
  pollfd fds[3] = {{in_fd_, POLLIN, 0}, {pipe_r_, POLLIN, 0}, {g_sig.gpm_fd, POLLIN, 0}};
  const int r = ::poll(fds, g_sig.gpm_fd >= 0 ? 3 : 2, timeout);
  if (r < 0 && errno != EINTR) terminal_gone();
  if (r > 0 && (fds[0].revents & (POLLERR | POLLNVAL)) != 0) terminal_gone();
  // POLLHUP with nothing left to read shows as end of input in read_input.
  if (!gone_) read_input();
  read_mouse();
  deliver();
  if (gone_) {
    kbd_push(KC_ESC);
    if (tell_lost()) terminal_lost_notify();
  }
}

}  // namespace textui
