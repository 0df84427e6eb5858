// What the harnesses that draw share: the headless backend started once per
// process, with no script and an end of input that ends nothing.
#pragma once

#include <string>

#include "platform/host.h"

namespace fuzz {

inline void keep_going() {}

inline void start_headless_once() {
    static const bool started = [] {
        std::string error;
        platform::headless_start("", error);
        platform::set_script_end_handler(keep_going);
        return true;
    }();
    (void)started;
}

}  // namespace fuzz
