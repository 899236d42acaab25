// Headless runs from the environment: a program started with TEXTUI_HEADLESS runs on the
// headless device, unchanged, and its screens go to a dump file.
#include <textui/platform/device.h>
#include <textui/platform/files.h>
#include <textui/platform/headless.h>
#include <textui/platform/headless_script.h>
#include <textui/platform/quote.h>
#include <textui/platform/screen.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace textui {

namespace {

class EnvDevice : public HeadlessDevice {
 public:
  EnvDevice(const HeadlessConfig& cfg, std::FILE* out, std::string out_name, bool every,
            std::string script)
      : HeadlessDevice(cfg),
        out_(out),
        out_name_(std::move(out_name)),
        every_(every),
        script_(std::move(script)) {}

  void wait() override {
    // The screen the program shows while it waits.
    if (every_ && groups_left() > 0) {
      char when[32];
      std::snprintf(when, sizeof when, "wait %d", waits + 1);
      write_screen(when, waits + 1);
    }
    HeadlessDevice::wait();
  }

  void write_screen(const char* when, int wait_count) {
    if (out_ == nullptr || lost_) return;
    errno = 0;
    if (std::fprintf(out_, "--- %s, %d waits, %ld events\n%s", when, wait_count, events,
                     screen_dump().c_str()) < 0 ||
        std::fflush(out_) != 0)
      lose(errno);
  }

  // finish: closes the dump; false when any of it was lost (said on stderr once).
  bool finish() {
    if (out_ != nullptr && !file_close_written(out_) && !lost_) lose(errno);
    out_ = nullptr;
    return !lost_;
  }

  ~EnvDevice() override {
    if (out_ != nullptr && out_ != stdout) std::fclose(out_);
  }

 protected:
  [[noreturn]] void script_exhausted() override {
    write_screen("script ran out", waits);
    std::fprintf(stderr,
                 "textui: the headless script %s has run out while the program waits for input; "
                 "ending with status %d\n",
                 quote_for_message(script_, QUOTE_NAME_MAX).c_str(),
                 finish() ? HEADLESS_EXIT_SCRIPT_DONE : HEADLESS_EXIT_DUMP_LOST);
    std::fflush(nullptr);
    std::_Exit(lost_ ? HEADLESS_EXIT_DUMP_LOST : HEADLESS_EXIT_SCRIPT_DONE);
  }

 private:
  void lose(int why) {
    lost_ = true;
    std::fprintf(stderr,
                 "textui: the screens written to %s are lost: %s; the run ends with status %d\n",
                 out_name_.c_str(), std::strerror(why != 0 ? why : EIO), HEADLESS_EXIT_DUMP_LOST);
  }

  std::FILE* out_;
  std::string out_name_;  // for messages, quoted
  bool every_;
  bool lost_ = false;
  std::string script_;
};

// The run's device lives to the end of the process: a program that gives the screen back
// and takes it again goes on with the rest of its script.
std::unique_ptr<EnvDevice> g_env;
bool g_installed = false;

// At exit: the last screen written and the dump closed; a lost dump overrides the status.
void finish_at_exit() {
  headless_env_stop();
  if (g_env != nullptr && !g_env->finish()) {
    std::fflush(nullptr);
    std::_Exit(HEADLESS_EXIT_DUMP_LOST);
  }
}

HeadlessEnvStart refuse(const char* what, const char* value, const char* why,
                        std::size_t shown = QUOTE_SHOWN_MAX) {
  std::fprintf(stderr, "textui: %s=%s: %s\n", what, quote_for_message(value, shown).c_str(), why);
  return HeadlessEnvStart::refused;
}

// The script file: a regular file within the size limit, read line by line; false after
// saying why not.
bool read_script(const char* name, const HeadlessConfig& cfg, HeadlessScript* script) {
  int error = 0;
  std::FILE* in = file_open_regular(name, &error);
  if (in == nullptr) {
    refuse(HEADLESS_ENV_SCRIPT, name, file_error_text(error), QUOTE_NAME_MAX);
    return false;
  }
  // Refused before it is read; one that grows while it is read meets the reader's limit.
  struct stat st;
  if (fstat(fileno(in), &st) == 0 &&
      static_cast<std::uintmax_t>(st.st_size) > HEADLESS_SCRIPT_MAX_BYTES) {
    std::fclose(in);
    const std::string why = "over " + std::to_string(HEADLESS_SCRIPT_MAX_BYTES) + " bytes";
    refuse(HEADLESS_ENV_SCRIPT, name, why.c_str(), QUOTE_NAME_MAX);
    return false;
  }
  HeadlessScriptError err;
  const bool parsed = headless_script_read(in, cfg.width, cfg.height, script, &err);
  std::fclose(in);
  if (!parsed)
    std::fprintf(stderr, "textui: %s:%d: %s\n", quote_for_message(name, QUOTE_NAME_MAX).c_str(),
                 err.line, err.message.c_str());
  return parsed;
}

}  // namespace

HeadlessEnvStart headless_env_start() {
  const char* script_name = std::getenv(HEADLESS_ENV_SCRIPT);
  if (script_name == nullptr || *script_name == '\0') return HeadlessEnvStart::not_asked;
  if (g_env != nullptr) {
    if (!g_installed) headless_install(g_env.get(), HeadlessConfig{});
    g_installed = true;
    return HeadlessEnvStart::started;
  }

  HeadlessConfig cfg;
  if (const char* size = std::getenv(HEADLESS_ENV_SCREEN); size != nullptr && *size != '\0') {
    if (!parse_screen_size(size, &cfg.width, &cfg.height))
      return refuse(HEADLESS_ENV_SCREEN, size, "no screen size such as 80x25 (at most 132 wide)");
  }
  bool every = false;
  if (const char* d = std::getenv(HEADLESS_ENV_DUMP); d != nullptr && *d != '\0') {
    if (std::strcmp(d, "every") == 0)
      every = true;
    else if (std::strcmp(d, "exit") != 0)
      return refuse(HEADLESS_ENV_DUMP, d, "is neither \"every\" nor \"exit\"");
  }

  HeadlessScript script;
  if (!read_script(script_name, cfg, &script)) return HeadlessEnvStart::refused;
  cfg.screen = script.screen;
  cfg.screen_attr = script.screen_attr;

  std::FILE* out = stdout;
  std::string out_name = "standard output";
  if (const char* f = std::getenv(HEADLESS_ENV_DUMP_FILE); f != nullptr && *f != '\0') {
    out = std::fopen(f, "w");
    if (out == nullptr)
      return refuse(HEADLESS_ENV_DUMP_FILE, f, std::strerror(errno), QUOTE_NAME_MAX);
    out_name = quote_for_message(f, QUOTE_NAME_MAX);
  }

  g_env = std::make_unique<EnvDevice>(cfg, out, out_name, every, script_name);
  g_env->script_groups(std::move(script.groups));
  headless_install(g_env.get(), cfg);
  g_installed = true;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(finish_at_exit);
  }
  return HeadlessEnvStart::started;
}

bool headless_env_running() { return g_installed; }

void headless_env_stop() {
  if (!g_installed) return;
  platform_present();
  g_env->write_screen("exit", g_env->waits);
  platform_install(nullptr);
  g_installed = false;
}

}  // namespace textui
