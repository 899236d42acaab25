// termprobe: a program for the terminal tests that starts the terminal device with the
// options its arguments name and logs what its own signal handlers and lost-terminal callback
// saw.
//
//   termprobe [--fds] [--tty PATH] [--signals-none] [--lost] [--own SIG]... [--log FILE]
//             [--run N]
//
// --fds passes descriptors 0 and 1 as the terminal; --tty opens PATH; --signals-none installs
// no handlers; --lost sets a lost-terminal callback; --own installs a handler of the
// program's own for SIG (TERM, USR1, ...) before the start. Each such handler logs
// "handler SIG restored" or "handler SIG raw" (the terminal's modes as it finds them); for
// TERM it then ends the process with status 42 (under --signals-none it only notes it).
//
// It shows "termprobe ready" and the last key ("key 0x1E61"). 'm' opens a menu whose F1 help
// opens a message box (three loops nested); 'f' fills the screen with a pattern of letters, each
// cell in its own colours, and "filled" (a frame of every cell, for slow readers); 'r' draws N
// cells (--run N) from the fourth row on in one colour, the last five "#end#" (one cell more,
// one byte more within a row: a frame of a size the tests choose); Ctrl-X quits
// with 0; Esc in the main loop ends with 3, logging "unwound"; 'e' writes a line on stderr, '!'
// aborts; 's' stops the terminal and ends with 5, logging "stopped restored" or "stopped raw" and
// whether every signal's action is the program's again.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <textui/terminal/terminal.h>
#include <textui/textui.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace textui;

constexpr KeyCode KC_CTRL_X = 0x2D18;
constexpr KeyCode KC_LOWER_M = 0x326D;
constexpr KeyCode KC_LOWER_S = 0x1F73;
constexpr KeyCode KC_LOWER_F = 0x2166;
constexpr KeyCode KC_LOWER_R = 0x1372;
constexpr KeyCode KC_LOWER_E = 0x1265;
constexpr KeyCode KC_EXCLAMATION = 0x0221;

struct SigName {
  int sig;
  const char* name;
};
constexpr SigName kSigNames[] = {{SIGTERM, "TERM"}, {SIGINT, "INT"},   {SIGHUP, "HUP"},
                                 {SIGQUIT, "QUIT"}, {SIGUSR1, "USR1"}, {SIGUSR2, "USR2"},
                                 {SIGALRM, "ALRM"}, {SIGPIPE, "PIPE"}, {SIGWINCH, "WINCH"},
                                 {SIGCONT, "CONT"}, {SIGTSTP, "TSTP"}, {SIGPROF, "PROF"}};

int g_log = 2;
int g_tty = -1;
bool g_signals_none = false;

// Async-signal-safe: plain writes of the pieces.
void log_line(const char* a, const char* b = "", const char* c = "") {
  for (const char* s : {a, b, c}) {
    [[maybe_unused]] const ssize_t w = ::write(g_log, s, std::strlen(s));
  }
  [[maybe_unused]] const ssize_t w = ::write(g_log, "\n", 1);
}

bool tty_restored() {
  termios t{};
  return tcgetattr(g_tty, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

const char* sig_name(int sig) {
  for (const SigName& s : kSigNames)
    if (s.sig == sig) return s.name;
  return "?";
}

int sig_number(const char* name) {
  for (const SigName& s : kSigNames)
    if (std::strcmp(s.name, name) == 0) return s.sig;
  return 0;
}

void own_handler(int sig) {
  log_line("handler ", sig_name(sig), tty_restored() ? " restored" : " raw");
  if (sig == SIGTERM && !g_signals_none) _exit(42);
}

void on_lost(void* data) {
  log_line("lost ", static_cast<const char*>(data), terminal_lost() ? " terminal_lost" : "");
}

void help(std::int16_t) {
  MessageBox box;
  msgbox_init(&box, "Help", 0x1E, 0x1F, 0x1F, FRAME_SINGLE);
  msgbox_printf(&box, "nested help");
  msgbox_show(&box, 10, 8);
  msgbox_free(&box);
  log_line("help closed");
}

// The letter of cell (x, y) in the fill pattern; the tests know it.
char fill_letter(int x, int y) { return static_cast<char>('A' + (x + 2 * y) % 26); }

void fill_screen() {
  const int w = screen_width(), h = screen_height();
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) {
      const char cell[2] = {fill_letter(x, y), '\0'};
      screen_set_attr(static_cast<std::uint8_t>((x * 7 + y) & 0x7F));
      put_text_at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), cell);
    }
  screen_set_attr(0x07);
  put_text_at(1, static_cast<std::int16_t>(h), "filled");
}

void draw_run(int n) {
  static constexpr char kEnd[] = "#end#";
  const int w = screen_width();
  screen_set_attr(0x1F);
  for (int i = 0; i < n; ++i) {
    const int tail = i - (n - 5);
    const char cell[2] = {tail >= 0 ? kEnd[tail] : static_cast<char>('A' + i % 26), '\0'};
    put_text_at(static_cast<std::int16_t>(1 + i % w), static_cast<std::int16_t>(4 + i / w), cell);
  }
  screen_set_attr(0x07);
}

void run_menu() {
  static const char* const items[] = {"One", "Two", nullptr};
  PopupMenu menu;
  menu_init(&menu, "Menu", 0x1E, 0x1F, 0x1F, 0x70, 0x18, MENU_END_ESC, FRAME_SINGLE, items, 0);
  menu_set_help(&menu, help);
  menu_show(&menu, 5, 5);
  const std::int16_t r = menu_run(&menu);
  menu_hide(&menu);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", r);
  log_line("menu ", buf);
}

// The actions the process had for each signal of the table, compared after the start.
struct sigaction g_before[std::size(kSigNames)];

bool actions_kept() {
  for (std::size_t i = 0; i < std::size(kSigNames); ++i) {
    struct sigaction now {};
    sigaction(kSigNames[i].sig, nullptr, &now);
    if (now.sa_handler != g_before[i].sa_handler) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TerminalOptions opts;
  char lost_note[] = "callback";
  int run_cells = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--fds") == 0) {
      opts.in_fd = 0;
      opts.out_fd = 1;
    } else if (std::strcmp(a, "--tty") == 0 && i + 1 < argc) {
      opts.tty_path = argv[++i];
    } else if (std::strcmp(a, "--signals-none") == 0) {
      opts.signals = TerminalSignals::none;
      g_signals_none = true;
    } else if (std::strcmp(a, "--lost") == 0) {
      opts.on_lost = on_lost;
      opts.lost_data = lost_note;
    } else if (std::strcmp(a, "--own") == 0 && i + 1 < argc && sig_number(argv[i + 1]) != 0) {
      struct sigaction sa {};
      sa.sa_handler = own_handler;
      sigemptyset(&sa.sa_mask);
      sigaction(sig_number(argv[++i]), &sa, nullptr);
    } else if (std::strcmp(a, "--log") == 0 && i + 1 < argc) {
      g_log = ::open(argv[++i], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (g_log < 0) return 2;
    } else if (std::strcmp(a, "--run") == 0 && i + 1 < argc) {
      run_cells = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: termprobe [--fds] [--tty PATH] [--signals-none] [--lost] "
                   "[--own SIG]... [--log FILE] [--run N]\n");
      return 2;
    }
  }
  g_tty = opts.in_fd >= 0
              ? opts.in_fd
              : ::open(opts.tty_path ? opts.tty_path : "/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  const int in_flags = opts.in_fd >= 0 ? ::fcntl(opts.in_fd, F_GETFL) : 0;
  for (std::size_t i = 0; i < std::size(kSigNames); ++i)
    sigaction(kSigNames[i].sig, nullptr, &g_before[i]);
  if (!terminal_start(&opts)) return 1;
  if (g_signals_none) log_line(actions_kept() ? "actions kept" : "actions changed");
  screen_printf("termprobe ready\r\n");
  for (;;) {
    const KeyCode k = get_event(0);
    char line[40];
    std::snprintf(line, sizeof line, "key 0x%04X\r\n", k);
    screen_puts(line);
    if (k == KC_CTRL_X) return 0;
    if (k == KC_LOWER_M) run_menu();
    if (k == KC_LOWER_F) fill_screen();
    if (k == KC_LOWER_R) draw_run(run_cells);
    // What a program or a library says on standard error while the UI is up; an assertion
    // that fails.
    if (k == KC_LOWER_E) std::fprintf(stderr, "termprobe: a line on stderr\n");
    if (k == KC_EXCLAMATION) std::abort();
    if (k == KC_ESC) {
      log_line("unwound", terminal_lost() ? " lost" : "");
      terminal_stop();
      return 3;
    }
    if (k == KC_LOWER_S) {
      terminal_stop();
      log_line("stopped", tty_restored() ? " restored" : " raw",
               actions_kept() ? ", actions kept" : ", actions changed");
      if (opts.in_fd >= 0)
        log_line(::fcntl(opts.in_fd, F_GETFL) == in_flags ? "flags kept" : "flags changed");
      return 5;
    }
  }
}
