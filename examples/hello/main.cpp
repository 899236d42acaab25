#include <textui/terminal/terminal.h>
#include <textui/textui.h>

int main() {
  if (!textui::terminal_start()) return 1;  // no terminal: a message on stderr
  textui::MessageBox box;
  textui::msgbox_init(&box, "Hello", 0x1E, 0x1F, 0x1F, textui::FRAME_SINGLE);
  textui::msgbox_printf(&box, "textui runs in %s", "your terminal");
  textui::msgbox_show(&box, 20, 10);  // until Enter, Esc or a click
  textui::msgbox_free(&box);
  return 0;  // the terminal is given back as it was found
}
