// The PC speaker, played by the device.
#include <textui/platform/device.h>
#include <textui/platform/speaker.h>

namespace textui {

void speaker_tone(unsigned hz) { platform_device().tone(hz); }
void speaker_wait(unsigned ms) { platform_device().sleep_ms(ms); }
void speaker_off() { platform_device().silence(); }

}  // namespace textui
