// The mouse driver: presence, release counters in 8-per-cell units, pointer and reporting.
#include <gtest/gtest.h>
#include <textui/platform/platform.h>

#include <vector>

#include "testing.h"

namespace textui {
namespace {

TEST(MouseDriver, CountsReleasesPerButtonWithTheLastPositionInPixels) {
  HeadlessDevice& dev = testing_reset_program_state();
  ASSERT_TRUE(mdrv_reset());
  // Clicks are given in cells counted from 0, while the driver reports 8 units per cell. The last
  // left click decides the position: 10 * 8 = 80 and 3 * 8 = 24, and the right button keeps its
  // own 5 * 8 = 40 and 7 * 8 = 56.
  dev.inject({hclick(MOUSE_BUTTON_LEFT, 0, 0), hclick(MOUSE_BUTTON_LEFT, 79, 24),
              hclick(MOUSE_BUTTON_LEFT, 10, 3), hclick(MOUSE_BUTTON_RIGHT, 5, 7)});
  MouseRelease l = mdrv_release_data(MOUSE_BUTTON_LEFT);
  EXPECT_EQ(l.count, 3);
  EXPECT_EQ(l.x, 80);
  EXPECT_EQ(l.y, 24);
  l = mdrv_release_data(MOUSE_BUTTON_LEFT);  // the query cleared the count, not the position
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.x, 80);
  const MouseRelease r = mdrv_release_data(MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 40);
  EXPECT_EQ(r.y, 56);
  // A button number the driver does not know yields a count of 0.
  EXPECT_EQ(mdrv_release_data(7).count, 0);
}

TEST(MouseDriver, ResetHidesThePointerAndClearsCounters) {
  HeadlessDevice& dev = testing_reset_program_state();
  EXPECT_EQ(mdrv_reset_count(), 0);
  mdrv_show_pointer();
  dev.inject({hclick(MOUSE_BUTTON_RIGHT, 1, 1)});
  EXPECT_TRUE(mdrv_pointer_visible());
  EXPECT_TRUE(mdrv_reset());
  // The second reset is counted too, but the pointer is already hidden, so the device's log holds
  // one "false" and not two.
  EXPECT_TRUE(mdrv_reset());
  EXPECT_EQ(mdrv_reset_count(), 2);
  EXPECT_FALSE(mdrv_pointer_visible());
  EXPECT_EQ(dev.pointer_log, (std::vector<bool>{true, false}));
  EXPECT_EQ(mdrv_release_data(MOUSE_BUTTON_RIGHT).count, 0);
}

TEST(MouseDriver, ShowAndHideTellTheDevice) {
  HeadlessDevice& dev = testing_reset_program_state();
  mdrv_show_pointer();
  mdrv_hide_pointer();
  mdrv_show_pointer();
  EXPECT_TRUE(mdrv_pointer_visible());
  EXPECT_EQ(dev.pointer_log, (std::vector<bool>{true, false, true}));
}

TEST(MouseDriver, DisabledDriverIgnoresReleases) {
  HeadlessDevice& dev = testing_reset_program_state();
  EXPECT_TRUE(mdrv_enabled());
  mdrv_disable();
  EXPECT_FALSE(mdrv_enabled());
  // A release while the driver is disabled is dropped, not kept for later: after enabling, one
  // more click gives a count of 1.
  dev.inject({hclick(MOUSE_BUTTON_LEFT, 2, 2)});
  EXPECT_EQ(mdrv_release_data(MOUSE_BUTTON_LEFT).count, 0);
  mdrv_enable();
  dev.inject({hclick(MOUSE_BUTTON_LEFT, 2, 2)});
  EXPECT_EQ(mdrv_release_data(MOUSE_BUTTON_LEFT).count, 1);
  EXPECT_EQ(dev.reporting_log, (std::vector<bool>{false, true}));
}

TEST(MouseDriver, WithoutAMouseNothingIsReportedOrShown) {
  HeadlessDevice& dev = testing_reset_program_state({.mouse = false});
  EXPECT_FALSE(mdrv_reset());
  // The reset is counted although it failed for lack of a mouse, and the show request below never
  // reaches the device.
  EXPECT_EQ(mdrv_reset_count(), 1);
  mdrv_show_pointer();
  dev.inject({hclick(MOUSE_BUTTON_LEFT, 2, 2)});
  EXPECT_EQ(mdrv_release_data(MOUSE_BUTTON_LEFT).count, 0);
  EXPECT_FALSE(mdrv_pointer_visible());
  EXPECT_TRUE(dev.pointer_log.empty());
}

// The query polls the device before it reads the counter, so a release not yet taken in is part of
// the answer.
TEST(MouseDriver, ReleaseDataTakesInPendingInputFirst) {
  struct ClickingDevice : HeadlessDevice {
    // Makes the click happen once however often the device is polled; the posted cell 3, 4 comes
    // back as 24, 32.
    bool pending = true;
    void poll() override {
      if (pending) mdrv_post_release(MOUSE_BUTTON_LEFT, 3, 4);
      pending = false;
    }
  };
  testing_reset_program_state();
  ClickingDevice dev;
  platform_install(&dev);
  const MouseRelease l = mdrv_release_data(MOUSE_BUTTON_LEFT);
  EXPECT_EQ(l.count, 1);
  EXPECT_EQ(l.x, 24);
  EXPECT_EQ(l.y, 32);
  platform_install(nullptr);
}

}  // namespace
}  // namespace textui
