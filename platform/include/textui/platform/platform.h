// The emulated PC: every platform module.
#pragma once

#include <textui/platform/ascii.h>
#include <textui/platform/clock.h>
#include <textui/platform/cp437.h>
#include <textui/platform/device.h>
#include <textui/platform/dos_console.h>
#include <textui/platform/keyboard.h>
#include <textui/platform/keys.h>
#include <textui/platform/mouse_driver.h>
#include <textui/platform/screen.h>
#include <textui/platform/speaker.h>
#include <textui/platform/video.h>
