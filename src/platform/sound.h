// Sound and delay: a square-wave tone through the host's audio (silent where
// there is none) and delays in milliseconds; the headless backend keeps a
// record of tones in virtual time.
#pragma once

#include <vector>

namespace platform {

// Starts a tone of hz (replacing any tone playing); hz <= 0 is silence.
void sound(int hz);

// Stops the tone.
void nosound();

// Waits ms milliseconds (virtual time in the headless backend).
void delay(int ms);

struct Tone {
    int hz = 0;
    int duration_ms = 0;
};

// The tones played since the last clear (each entered when it stops).
const std::vector<Tone>& tone_record();
void clear_tone_record();

// Silence and an empty record.
void sound_unit_reset();

}  // namespace platform
