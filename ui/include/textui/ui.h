// The C++ interface: UTF-8 texts, objects that clean up, menus as data, forms built in code,
// callables with state, and results that say why. It is built on the byte interface (the
// widgets of <textui/textui.h>) and calls them; texts go to and from the active code page
// inside. <textui/ui/terminal.h> (linking textui::terminal) starts the terminal.
//
// Errors are results (result.h), never exceptions, but for Result::value() on an error,
// a program's own fault, and std::bad_alloc when memory runs out, as the standard library's.
// An exception a callable of the program throws (an action, a help, a check) leaves the
// widget's loop and goes on to the caller; the objects still put the screen back as they end.
#pragma once

#include <textui/ui/dialogs.h>
#include <textui/ui/form.h>
#include <textui/ui/menu.h>
#include <textui/ui/result.h>
#include <textui/ui/theme.h>
#include <textui/ui/window.h>
