// Headless runs from the environment: a program started with TEXTUI_HEADLESS runs on the
// headless device, unchanged, and its screens go to a dump file.
#include <textui/platform/device.h>
#include <textui/platform/headless.h>
#include <textui/platform/headless_script.h>
#include <textui/platform/quote.h>
#include <textui/platform/screen.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace textui {

namespace {

class EnvDevice : public HeadlessDevice {
 public:
  EnvDevice(const HeadlessConfig& cfg, std::FILE* out, bool every, std::string script)
      : HeadlessDevice(cfg), out_(out), every_(every), script_(std::move(script)) {}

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
    if (out_ == nullptr) return;
    std::fprintf(out_, "--- %s, %d waits, %ld events\n%s", when, wait_count, events,
                 screen_dump().c_str());
    std::fflush(out_);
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
                 script_.c_str(), HEADLESS_EXIT_SCRIPT_DONE);
    std::fflush(nullptr);
    std::_Exit(HEADLESS_EXIT_SCRIPT_DONE);
  }

 private:
  std::FILE* out_;
  bool every_;
  std::string script_;
};

// The run's device lives to the end of the process: a program that gives the screen back
// and takes it again goes on with the rest of its script.
std::unique_ptr<EnvDevice> g_env;
bool g_installed = false;

bool read_file(const char* path, std::string* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

HeadlessEnvStart refuse(const char* what, const char* value, const char* why) {
  std::fprintf(stderr, "textui: %s=%s: %s\n", what, quote_for_message(value).c_str(), why);
  return HeadlessEnvStart::refused;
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

  std::string text;
  if (!read_file(script_name, &text))
    return refuse(HEADLESS_ENV_SCRIPT, script_name, std::strerror(errno));
  HeadlessScript script;
  HeadlessScriptError err;
  if (!headless_script_parse(text, cfg.width, cfg.height, &script, &err)) {
    std::fprintf(stderr, "textui: %s:%d: %s\n", script_name, err.line, err.message.c_str());
    return HeadlessEnvStart::refused;
  }
  cfg.screen = script.screen;
  cfg.screen_attr = script.screen_attr;

  std::FILE* out = stdout;
  if (const char* f = std::getenv(HEADLESS_ENV_DUMP_FILE); f != nullptr && *f != '\0') {
    out = std::fopen(f, "w");
    if (out == nullptr) return refuse(HEADLESS_ENV_DUMP_FILE, f, std::strerror(errno));
  }

  g_env = std::make_unique<EnvDevice>(cfg, out, every, script_name);
  for (auto& g : script.groups) g_env->script_group(g);
  headless_install(g_env.get(), cfg);
  g_installed = true;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] { headless_env_stop(); });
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
