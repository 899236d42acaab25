// Results: what a call of the C++ interface gives back, the value or why there is none, and
// how many characters of the texts it took the active code page lacks.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace textui::ui {

// Why a call failed, as a sentence for the user or a log.
struct Error {
  std::string why;
};

// A value, or the Error that took its place. replaced() counts the characters of the texts
// the call took that the active code page lacks: they show as CODE_PAGE_REPLACEMENT ('?').
// The calls that make an object are [[nodiscard]]; a Status may be dropped where a failure
// changes nothing for the program.
template <class T>
class Result {
 public:
  Result(T value, std::size_t replaced = 0) : v_(std::move(value)), replaced_(replaced) {}
  Result(Error error) : v_(std::move(error)) {}
  Result() requires std::is_same_v<T, std::monostate>
  = default;

  // ok, operator bool: whether the value is there.
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // value, operator*, operator->: the value; value() throws std::logic_error (with why())
  // when there is none: the one exception of this interface, for a program's own fault.
  T& value() & { return checked(), std::get<0>(v_); }
  const T& value() const& { return checked(), std::get<0>(v_); }
  T&& value() && { return checked(), std::move(std::get<0>(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // why: the reason of a failure; empty when the value is there.
  const std::string& why() const {
    static const std::string none;
    return ok() ? none : std::get<1>(v_).why;
  }
  // replaced: characters the page lacks among the texts taken.
  std::size_t replaced() const { return replaced_; }

 private:
  void checked() const {
    if (!ok()) throw std::logic_error("textui::ui: no value: " + why());
  }
  std::variant<T, Error> v_;
  std::size_t replaced_ = 0;
};

// A call that gives back no value: done (ok) or why not.
using Status = Result<std::monostate>;

// done: the Status of a call done, with the characters the page lacked.
inline Status done(std::size_t replaced = 0) { return Status(std::monostate{}, replaced); }

}  // namespace textui::ui
