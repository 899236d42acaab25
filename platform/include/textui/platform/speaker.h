// The PC speaker: a tone, a wait, silence.
#pragma once

namespace textui {

// speaker_tone: starts a tone of the frequency.
void speaker_tone(unsigned hz);
// speaker_wait: waits the milliseconds (the device decides how; headless advances its clock).
void speaker_wait(unsigned ms);
// speaker_off: silence; the device learns the tone's frequency and length.
void speaker_off();

}  // namespace textui
