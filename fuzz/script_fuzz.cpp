// Any text as a headless script: it parses or is refused with a message, and
// never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    platform::headless_start(text, error);
    return 0;
}
