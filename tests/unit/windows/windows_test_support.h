// Support for the windows tests: the shared pictures, patterned screen and snapshot device.
#pragma once

#include <gtest/gtest.h>
#include <textui/console.h>
#include <textui/windows.h>

#include "pictures.h"
#include "testing.h"
