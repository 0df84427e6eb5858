// Sound and delay: tones go to the backend's audio and into a record kept in
// the host's clock (virtual in headless), so tests can see a beep.
#include "platform/sound.h"

#include <cstdint>

#include "platform/host.h"
#include "platform/host_backend.h"

namespace platform {

namespace {

struct SoundUnit {
    int hz = 0;
    std::uint64_t started_ms = 0;
    std::vector<Tone> record;
};
SoundUnit sound_unit;

void end_tone() {
    if (sound_unit.hz <= 0) return;
    std::uint64_t now = clock_ms();
    int duration = static_cast<int>(now - sound_unit.started_ms);
    sound_unit.record.push_back(Tone{sound_unit.hz, duration});
    sound_unit.hz = 0;
}

}  // namespace

void sound(int hz) {
    end_tone();
    if (hz <= 0) {
        host_tone(0);
        return;
    }
    sound_unit.hz = hz;
    sound_unit.started_ms = clock_ms();
    host_tone(hz);
}

void nosound() {
    end_tone();
    host_tone(0);
}

void delay(int ms) {
    host_present();
    host_sleep_ms(ms);
}

const std::vector<Tone>& tone_record() { return sound_unit.record; }

void clear_tone_record() { sound_unit.record.clear(); }

void sound_unit_reset() {
    if (sound_unit.hz > 0) host_tone(0);
    sound_unit = SoundUnit{};
}

}  // namespace platform
