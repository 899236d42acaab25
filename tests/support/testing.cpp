/*
 * Puts the shared state of the code page, console, menus, forms and windows modules back, then
 * starts the headless device a test runs on.
 */
#include "testing.h"

#include <textui/console.h>
#include <textui/forms.h>
#include <textui/menus.h>
#include <textui/platform/code_page.h>
#include <textui/windows.h>

namespace textui {

HeadlessDevice& testing_reset_program_state(const HeadlessConfig& cfg) {
  code_page_reset_state();
  console_reset_state();
  menus_reset_state();
  forms_reset_state();
  windows_reset_state();
  return headless_start(cfg);
}

}  // namespace textui
