// The terminal device: textui's writer draws the cell buffer (only changed cells go out, in
// one write a frame), textui's decoder turns the bytes read from the terminal into PC key
// codes and mouse releases.
#include "terminal_device.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <textui/platform/code_page.h>
#include <textui/platform/keyboard.h>
#include <textui/platform/keys.h>
#include <textui/platform/mouse_driver.h>
#include <textui/platform/quote.h>
#include <textui/platform/screen.h>
#include <textui/platform/video.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "gpm_mouse.h"
#include "locale_charset.h"
#include "os_calls.h"
#include "term_colour.h"
#include "terminal_options.h"
#include "terminal_signals.h"
#include "terminfo.h"

namespace textui {

namespace {

// Synchronized output (mode 2026): asked for with the first frame, used once the terminal
// says it has it.
constexpr const char* SYNC_QUERY = "\x1b[?2026$p";
constexpr const char* SYNC_BEGIN = "\x1b[?2026h";
constexpr const char* SYNC_END = "\x1b[?2026l";
constexpr int SYNC_MODE = 2026;
// The progressive keyboard protocol: asked for with the first frame; flag 1 (keys
// unambiguous, Esc among them) pushed once the terminal answers, popped whenever the
// terminal is given back. The device-attributes query after them ends the wait for replies.
constexpr const char* KEYS_QUERY = "\x1b[?u";
constexpr const char* KEYS_PUSH = "\x1b[>1u";
constexpr const char* KEYS_POP = "\x1b[<u";
constexpr const char* ATTRIBUTES_QUERY = "\x1b[c";

constexpr const char* XTERM_MODES_ON = "\x1b[?1036s\x1b[?1036h\x1b[?2004h";
constexpr const char* XTERM_MODES_OFF = "\x1b[?2004l\x1b[?1036r";
constexpr KeyCode KC_CTRL_L = 0x260C;

void copy_into(char* dst, std::size_t cap_size, std::size_t* len, const std::string& s) {
  textui::copy_into(dst, cap_size, len, s.data(), s.size());
}

// A capability formatted for its parameters, empty where the terminal has none.
// The same few motions come back frame after frame: each is formatted once (up to a bound).
constexpr std::size_t FORMAT_CACHE_MAX = 1024;

CapFormat formatter(const char* name) {
  std::string s = terminfo_str(name);
  if (s.empty()) return nullptr;
  auto done = std::make_shared<std::unordered_map<std::uint32_t, std::string>>();
  return [s, done](int a, int b) {
    const std::uint32_t key =
        (static_cast<std::uint32_t>(a) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(b) & 0xFFFF);
    auto it = done->find(key);
    if (it == done->end()) {
      if (done->size() >= FORMAT_CACHE_MAX) done->clear();
      it = done->emplace(key, terminfo_format(s, a, b)).first;
    }
    return it->second;
  };
}

}  // namespace

void TerminalDevice::send(const std::string& bytes) {
  if (!bytes.empty() && !gone_) write_all(out_fd_, bytes.data(), bytes.size());
}

bool TerminalDevice::start_terminfo() {
  const char* env_term = std::getenv("TERM");
  const char* candidates[] = {env_term, "xterm-256color", "xterm"};
  bool blind = false;  // TERM is known but cannot place the cursor (dumb)
  for (const char* name : candidates) {
    if (name == nullptr || *name == '\0') continue;
    if (!terminfo_setup(name, out_fd_)) continue;
    if (!terminfo_str("cup").empty()) {
      term_ = name;
      break;
    }
    blind = blind || name == env_term;
    terminfo_release();
  }
  if (term_.empty()) {
    std::fprintf(stderr, "textui: no terminal description for TERM=%s, nor for xterm\n",
                 env_term != nullptr ? quote_for_message(env_term).c_str() : "(unset)");
    return false;
  }
  if (env_term == nullptr || term_ != env_term)
    std::fprintf(stderr, "textui: %s %s, using %s\n",
                 blind ? "terminal type that cannot place the cursor" : "unknown terminal type",
                 quote_for_message(env_term != nullptr ? env_term : "").c_str(), term_.c_str());
  return true;
}

WriterCaps TerminalDevice::writer_caps() const {
  WriterCaps c;
  c.cup = formatter("cup");
  c.hpa = formatter("hpa");
  c.vpa = formatter("vpa");
  c.cuf = formatter("cuf");
  c.cub = formatter("cub");
  c.cud = formatter("cud");
  c.cuu = formatter("cuu");
  c.ech = formatter("ech");
  c.rep = formatter("rep");
  c.setaf = formatter("setaf");
  c.setab = formatter("setab");
  c.home = terminfo_str("home");
  c.cr = terminfo_str("cr");
  c.cuf1 = terminfo_str("cuf1");
  c.cub1 = terminfo_str("cub1");
  c.cud1 = terminfo_str("cud1");
  c.cuu1 = terminfo_str("cuu1");
  c.el = terminfo_str("el");
  c.clear = terminfo_str("clear");
  c.civis = terminfo_str("civis");
  c.cnorm = terminfo_str("cnorm");
  c.sgr0 = terminfo_str("sgr0");
  c.bold = terminfo_str("bold");
  c.blink = terminfo_str("blink");
  c.rev = terminfo_str("rev");
  c.smul = terminfo_str("smul");
  c.dim = terminfo_str("dim");
  c.smacs = terminfo_str("smacs");
  c.rmacs = terminfo_str("rmacs");
  c.acsc = terminfo_str("acsc");
  c.colors = std::max(terminfo_num("colors"), 0);
  c.bce = terminfo_flag("bce");
  c.am = terminfo_flag("am");
  c.xenl = terminfo_flag("xenl");
  c.utf8 = utf8_;
  if (!utf8_) c.native = locale_glyphs(codeset_.c_str(), code_page_active());
  return c;
}

bool TerminalDevice::open(int in_fd, int out_fd) {
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  g_sig.restore_len = g_sig.reenter_len = 0;
  int p[2];
  if (!nonblocking_pipe(p)) return false;
  pipe_r_ = p[0];
  g_sig.pipe_w = p[1];
  g_sig.out_fd = out_fd;
  const TerminalOptions& opts = terminal_settings();
  install_signals(opts.signals == TerminalSignals::chain);
  g_sig.hangup_is_lost = opts.on_lost != nullptr;
  if (!start_terminfo()) return false;
  ready_ = true;

  alt_screen_ = opts.alt_screen;
  ctrl_z_key_ = opts.ctrl_z_key;
  wheel_ = opts.wheel;
  sync_wanted_ = opts.synchronized_output;
  keys_wanted_ = opts.keyboard_protocol;
  focus_visible_ = opts.focus_cursor_visible;
  const char* codeset = ::nl_langinfo(CODESET);
  codeset_ = codeset != nullptr ? codeset : "";
  utf8_ = codeset_ == "UTF-8";
  xterm_ = term_is_xterm_like(term_.c_str());
  linux_ = term_is_linux_console(term_.c_str());
  // On xterm-like terminals libgpm would only ask for xterm's mouse reports, as the device does.
  gpm_vc_ = gpm_mouse_vc(out_fd);
  if (opts.mouse && !xterm_ && (linux_ || gpm_vc_ > 0)) set_gpm(true);
  gpm_ = gpm_mouse_fd() >= 0;
  gpm_wanted_ = gpm_;
  mouse_ = opts.mouse && (xterm_ || gpm_);
  term_decoder_init(&dec_, static_cast<unsigned>(opts.esc_delay_ms), utf8_);
  if (!utf8_) term_decoder_set_charset(&dec_, locale_high_chars(codeset_.c_str()).data());

  termios t{};
  tcgetattr(out_fd, &t);
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK |
                                      BRKINT | PARMRK);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_cflag |= CS8;
  // The writer moves down with a line feed and never sends tabs: both go out as they are.
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONOCR | ONLRET | TABDLY);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(out_fd, TCSADRAIN, &t);
  g_sig.raw = t;
  // From here a signal gives the terminal back: its modes now, the rest once prepared.
  g_sig.active = 1;
  if (opts.hold_stderr) stderr_hold();

  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    term_cols_ = ws.ws_col;
    term_rows_ = ws.ws_row;
  } else {
    term_cols_ = terminfo_num("cols") > 0 ? terminfo_num("cols") : 80;
    term_rows_ = terminfo_num("lines") > 0 ? terminfo_num("lines") : 24;
  }
  width_ = std::clamp(term_cols_, SCREEN_MIN_COLUMNS, SCREEN_MAX_COLUMNS);
  height_ = std::clamp(term_rows_, SCREEN_MIN_ROWS, SCREEN_MAX_ROWS);
  if (opts.screen_cols > 0) {
    width_ = opts.screen_cols;
    height_ = opts.screen_rows;
  }
  writer_init(&writer_, writer_caps(), term_cols_, term_rows_);
  set_colours(opts);

  const bool decscusr = xterm_ || !terminfo_str("Ss").empty();
  if (linux_) {
    look_seq_[1] = "\x1b[?2c";
    look_seq_[2] = "\x1b[?6c";
  } else if (decscusr) {
    look_seq_[1] = "\x1b[3 q";
    look_seq_[2] = "\x1b[1 q";
  }
  const std::string smcup = alt_screen_ ? terminfo_str("smcup") : "";
  std::string on = smcup + terminfo_str("smkx");
  if (xterm_) on += XTERM_MODES_ON;
  // The line set in G1, for terminals that switch to it with SO.
  if (!utf8_) on += terminfo_str("enacs");
  std::string off;
  if (mouse_) off += MOUSE_OFF;
  if (xterm_) off += XTERM_MODES_OFF;
  off += terminfo_str("rmkx");
  if (linux_)
    off += "\x1b[?0c";
  else if (decscusr)
    off += "\x1b[0 q";
  off += terminfo_str("cnorm") + terminfo_str("sgr0");
  if (alt_screen_) {
    off += terminfo_str("rmcup");
  } else {
    off += terminfo_format(terminfo_str("cup"), term_rows_ - 1, 0);
    off += "\r\n";
  }
  off_ = off;
  on_ = on;
  copy_into(g_sig.restore, sizeof g_sig.restore, &g_sig.restore_len, off);
  copy_into(g_sig.reenter, sizeof g_sig.reenter, &g_sig.reenter_len, on);
  // Everything goes out with the first frame, in one write.
  pending_ = on;
  if (xterm_ && sync_wanted_) pending_ += SYNC_QUERY;
  if (xterm_ && keys_wanted_) pending_ += KEYS_QUERY;
  asking_ = xterm_ && (sync_wanted_ || keys_wanted_);
  if (asking_) pending_ += ATTRIBUTES_QUERY;
  need_full_ = true;
  return true;
}

void TerminalDevice::close() {
  set_gpm(false);
  if (ready_) {
    send(off_);
    tcsetattr(out_fd_, TCSADRAIN, &g_sig.orig);
    stderr_release();
    terminfo_release();
    ready_ = false;
  }
  remove_signals();
  for (int fd : {in_fd_, out_fd_, pipe_r_, g_sig.pipe_w}) {
    if (fd >= 0) ::close(fd);
  }
  g_sig.out_fd = g_sig.pipe_w = -1;
}

void TerminalDevice::present() {
  if (!ready_ || gone_) return;
  if (need_full_) writer_invalidate(&writer_);
  need_full_ = false;
  const ScreenState st = screen_state();
  const int cols = std::min(width_, term_cols_), rows = std::min(height_, term_rows_);
  WriterCursor cur;
  cur.col = st.win_left + st.cursor_x - 2;
  cur.row = st.win_top + st.cursor_y - 2;
  cur.visible = look_ != CursorLook::hidden && cur.col >= 0 && cur.row >= 0 && cur.col < cols &&
                cur.row < rows;
  CursorLook look = look_;
  if (!cur.visible && focus_x_ > 0) {
    // A screen reader follows the terminal's cursor: it goes to what the widget has selected.
    cur.col = focus_x_ - 1;
    cur.row = focus_y_ - 1;
    cur.place = true;
    cur.visible = focus_visible_;
    look = CursorLook::underline;
  }
  const int was_shown = writer_.cursor_shown;
  frame_.clear();
  writer_frame(&writer_, cells_to_show(), width_, height_, cur, &frame_);
  // Showing it may reset the shape (the Linux console's cnorm does).
  if (writer_.cursor_shown == 1 && was_shown != 1) shown_look_ = CursorLook::hidden;
  if (writer_.cursor_shown == 1 && look != shown_look_ && look != CursorLook::hidden) {
    shown_look_ = look;
    frame_ += look_seq_[static_cast<int>(look)];
  }
  if (sync_ && pending_.size() + frame_.size() > TERM_SYNC_MIN_BYTES)
    frame_ = SYNC_BEGIN + frame_ + SYNC_END;
  send(pending_ + frame_);
  pending_.clear();
  if (asking_) {
    awaiting_ = true;
    term_decoder_expect_reply(&dec_, now_ms() + TERM_REPLY_WINDOW_MS);
  }
  asking_ = false;
}

// The colour depth the options ask for, over what the description says: monochrome styles,
// or the PC colours' values as SGR parameters (where the SGR is one combined sequence).
void TerminalDevice::set_colours(const TerminalOptions& opts) {
  TerminalColour depth = opts.colour;
  Rgb palette[16];
  const bool own = opts.palette != nullptr && palette_parse(opts.palette, palette);
  const char* colorterm = std::getenv("COLORTERM");
  const bool direct = terminfo_flag("RGB") || terminfo_flag("Tc") ||
                      (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 ||
                                                std::strcmp(colorterm, "24bit") == 0));
  if (depth == TerminalColour::automatic && own)
    depth = direct                          ? TerminalColour::rgb
            : terminfo_num("colors") >= 256 ? TerminalColour::ansi256
                                            : depth;
  mono_ = writer_.mono = depth == TerminalColour::mono;
  if (depth == TerminalColour::automatic || mono_ || !writer_.combine_sgr) return;
  if (!own) std::copy(std::begin(VGA_PALETTE), std::end(VGA_PALETTE), palette);
  writer_.caps.colors = std::max(writer_.caps.colors, 16);
  for (int pc = 0; pc < 16; ++pc) {
    const int ansi = pc_to_ansi(pc);
    if (depth == TerminalColour::ansi16) {
      writer_.fg_param[ansi] = std::to_string(ansi < 8 ? 30 + ansi : 90 + ansi - 8);
      writer_.bg_param[ansi] = std::to_string(ansi < 8 ? 40 + ansi : 100 + ansi - 8);
    } else {
      writer_.fg_param[ansi] = colour_param(palette[pc], false, depth == TerminalColour::rgb);
      writer_.bg_param[ansi] = colour_param(palette[pc], true, depth == TerminalColour::rgb);
    }
  }
}

// The screen's cells, or their monochrome styles.
const Cell* TerminalDevice::cells_to_show() {
  const Cell* cells = screen_cells();
  if (!mono_) return cells;
  mono_cells_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (int r = 0; r < height_; ++r) {
    const Cell* row = cells + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_);
    Cell* to = mono_cells_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x) to[x] = Cell{row[x].ch, mono_attr(row, width_, x)};
  }
  return mono_cells_.data();
}

// The terminal answered the keyboard query: from now on it is in the protocol while the
// program has it, out of it whenever it is given back.
void TerminalDevice::keys_pushed() {
  if (keys_ || !keys_wanted_) return;
  keys_ = true;
  send(KEYS_PUSH);
  off_ = KEYS_POP + off_;
  on_ += KEYS_PUSH;
  // A handler must never see the strings half replaced.
  sigset_t all, was;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &was);
  copy_into(g_sig.restore, sizeof g_sig.restore, &g_sig.restore_len, off_);
  copy_into(g_sig.reenter, sizeof g_sig.reenter, &g_sig.reenter_len, on_);
  pthread_sigmask(SIG_SETMASK, &was, nullptr);
}

// Every cell is sent again in the new page's glyphs.
void TerminalDevice::code_page_changed() {
  if (!ready_) return;
  if (!utf8_) writer_.caps.native = locale_glyphs(codeset_.c_str(), code_page_active());
  writer_glyphs(&writer_);
  need_full_ = true;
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
  // With the next frame, which comes before the program waits for input again.
  pending_ += enabled ? MOUSE_ON : MOUSE_OFF;
}

void TerminalDevice::tone(unsigned hz) {
  if (hz == 0) return;
  tone_hz_ = hz;
  tone_start_ = now_ms();
  tone_ioctl_ = linux_ && console_tone(out_fd_, hz);
  g_sig.tone_on = tone_ioctl_;
  if (!linux_) write_str("\a");
}

void TerminalDevice::silence() {
  if (tone_hz_ == 0) return;
  if (tone_ioctl_) {
    console_tone(out_fd_, 0);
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

void TerminalDevice::focus_hint(int x, int y) {
  focus_x_ = x;
  focus_y_ = y;
}

void TerminalDevice::focus_clear() { focus_x_ = focus_y_ = 0; }

void TerminalDevice::resize() {
  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  term_cols_ = ws.ws_col;
  term_rows_ = ws.ws_row;
  writer_resize(&writer_, term_cols_, term_rows_);
  need_full_ = true;
}

void TerminalDevice::handle_messages() {
  char buf[64];
  bool repaint = false, continued = false;
  const ssize_t n = ::read(pipe_r_, buf, sizeof buf);
  for (ssize_t i = 0; i < n; ++i) {
    if (buf[i] == MSG_RESIZE) resize();
    if (buf[i] == MSG_CONTINUED) continued = true;
    if (buf[i] == MSG_HANGUP) terminal_gone();
    repaint = true;
  }
  // Suspending showed the cursor in the terminal's own shape: the repaint sets it again.
  if (continued) shown_look_ = CursorLook::hidden;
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

// One read of at most TERM_READ_MAX bytes: a long burst is decoded and delivered piece by
// piece, never held whole.
void TerminalDevice::read_input() {
  std::uint8_t buf[TERM_READ_MAX];
  ssize_t n;
  do {
    n = ::read(in_fd_, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  filled_ = n == static_cast<ssize_t>(sizeof buf);
  if (n > 0) term_decoder_feed(&dec_, buf, static_cast<std::size_t>(n), now_ms(), &events_);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) terminal_gone();
}

void TerminalDevice::deliver() {
  term_decoder_tick(&dec_, now_ms(), &events_);
  // Events are taken out first: suspending may run the loop again.
  std::vector<TermEvent> evs;
  evs.swap(events_);
  for (const TermEvent& e : evs) {
    // One reply in, the next may be as slow.
    if (awaiting_ && (e.kind == TermEventKind::mode || e.kind == TermEventKind::keyboard))
      term_decoder_expect_reply(&dec_, now_ms() + TERM_REPLY_WINDOW_MS);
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
      case TermEventKind::mode:
        if (e.button == SYNC_MODE && (e.col == 1 || e.col == 2)) sync_ = sync_wanted_;
        break;
      case TermEventKind::keyboard: keys_pushed(); break;
      case TermEventKind::attributes:
        awaiting_ = false;
        term_decoder_expect_reply(&dec_, 0);
        break;
    }
  }
  // Keep the reuse of the buffer: no allocation per key.
  if (events_.empty()) {
    evs.clear();
    events_.swap(evs);
  }
}

// A status call: the terminal is asked (poll with no wait) at most once a millisecond, and
// read only when it says input waits or the last read filled its buffer. Within one
// millisecond of a look nothing new can be told apart from what comes a moment later.
void TerminalDevice::poll() {
  if (!ready_ || gone_) return;
  bool input = filled_, messages = false, mouse = false;
  const std::uint64_t now = now_ms();
  if (!input && now != last_look_ms_) {
    last_look_ms_ = now;
    pollfd fds[4] = {{in_fd_, POLLIN, 0},
                     {pipe_r_, POLLIN, 0},
                     {g_sig.gpm_fd, POLLIN, 0},
                     {g_sig.err.pipe_r, POLLIN, 0}};
    if (::poll(fds, 4, 0) > 0) {
      if (fds[3].revents != 0) stderr_take();
      input = fds[0].revents != 0;
      messages = fds[1].revents != 0;
      mouse = fds[2].revents != 0;
    }
  }
  if (input) read_input();
  if (mouse) read_mouse();
  deliver();
  if (messages) handle_messages();
  // Last: the program's callback may stop the device.
  if (tell_lost()) terminal_lost_notify();
}

void TerminalDevice::wait() {
  if (!ready_) return;
  // Without a terminal every wait ends with Esc, so that the program's loops unwind.
  if (gone_) {
    kbd_push(KC_ESC);
    if (tell_lost()) terminal_lost_notify();
    return;
  }
  // More of a burst is waiting: take the next piece without blocking.
  if (filled_) {
    poll();
    return;
  }
  int timeout = -1;
  std::uint64_t at = 0;
  if (term_decoder_deadline(&dec_, &at)) {
    const std::uint64_t now = now_ms();
    timeout = at > now ? static_cast<int>(std::min<std::uint64_t>(at - now, 60'000)) : 0;
  }
  // poll passes over the entries without a descriptor (-1).
  pollfd fds[4] = {{in_fd_, POLLIN, 0},
                   {pipe_r_, POLLIN, 0},
                   {g_sig.gpm_fd, POLLIN, 0},
                   {g_sig.err.pipe_r, POLLIN, 0}};
  const int r = ::poll(fds, 4, timeout);
  if (r > 0 && fds[3].revents != 0) stderr_take();
  if (r < 0 && errno != EINTR) terminal_gone();
  if (r > 0 && (fds[0].revents & (POLLERR | POLLNVAL)) != 0) terminal_gone();
  // POLLHUP with nothing left to read shows as end of input in read_input.
  if (r > 0 && fds[0].revents != 0 && !gone_) read_input();
  if (r > 0 && fds[2].revents != 0) read_mouse();
  deliver();
  if (r > 0 && fds[1].revents != 0) handle_messages();
  last_look_ms_ = now_ms();
  if (gone_) {
    kbd_push(KC_ESC);
    if (tell_lost()) terminal_lost_notify();
  }
}

}  // namespace textui
