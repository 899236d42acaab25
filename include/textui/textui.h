// textui: every layer of the toolkit (the terminal device has its own header,
// <textui/terminal/terminal.h>, and library).
#pragma once

#include <textui/console.h>
#include <textui/forms.h>
#include <textui/menus.h>
#include <textui/platform/platform.h>
#include <textui/version.h>
#include <textui/windows.h>
