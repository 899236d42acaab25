#include <textui/ui.h>
#include <textui/ui/terminal.h>

int main() {
  textui::ui::Terminal terminal;  // given back at its end, also when an exception unwinds
  if (!terminal) return 1;        // no terminal: a message on stderr
  textui::ui::message("Hello", "textui runs in your terminal");  // until Enter, Esc or a click
}
