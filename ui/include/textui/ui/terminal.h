// The terminal of the C++ interface: started by the constructor with the options record,
// given back by the destructor, also when an exception unwinds past it. One per process.
// Header only: a program that uses it links textui::terminal, as with terminal_start.
#pragma once

#include <utility>

#include <textui/terminal/terminal.h>

namespace textui::ui {

using textui::TerminalOptions;

class Terminal {
 public:
  // Terminal: takes over the terminal (or, with TEXTUI_HEADLESS set, the headless device);
  // ok() says whether it did (if not, stderr says why).
  explicit Terminal(const TerminalOptions& options = {}) : started_(terminal_start(&options)) {}
  ~Terminal() {
    if (started_) terminal_stop();
  }
  Terminal(Terminal&& other) noexcept : started_(std::exchange(other.started_, false)) {}
  Terminal& operator=(Terminal&&) = delete;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // ok, operator bool: whether the terminal was taken over.
  bool ok() const { return started_; }
  explicit operator bool() const { return started_; }
  // lost: whether the terminal has gone away since (see TerminalOptions::on_lost).
  bool lost() const { return terminal_lost(); }

 private:
  bool started_;
};

}  // namespace textui::ui
