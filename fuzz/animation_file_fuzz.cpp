// Any bytes as an animation file: playback reads frame after frame onto the
// screen until the file ends or a frame is refused, and never reads or
// writes outside the screen or its blocks. The screen is opened in the
// display class the first chunk header names (any of the five), so that
// recordings of every class are played.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/animation_file.h"
#include "fuzz_host.h"
#include "platform/dos.h"
#include "shell/batch.h"

namespace {

constexpr int MOST_FRAMES = 64;
constexpr std::size_t CLASS_BYTE = 8;  // of the first chunk header
constexpr int DISPLAY_CLASSES = 5;

// The input as a file of this process's own, in the current folder.
const std::string& input_file() {
    static const std::string name = "animation_fuzz_" + std::to_string(getpid()) + ".ANM";
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::start_headless_once();
    const int display_class = size > CLASS_BYTE ? data[CLASS_BYTE] % DISPLAY_CLASSES : 3;
    std::string error;
    if (!shell::start_batch(display_class, error)) return 0;
    std::FILE* out = std::fopen(input_file().c_str(), "wb");
    if (out == nullptr) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    platform::DosFile file;
    if (platform::file_open(file, input_file(), platform::FileMode::read, 1)) {
        files::ChunkHeader last;
        for (int frame = 0; frame < MOST_FRAMES; ++frame)
            if (files::show_next_frame(file, last) != files::FrameRead::Shown) break;
        platform::file_close(file);
    }
    std::remove(input_file().c_str());
    return 0;
}
