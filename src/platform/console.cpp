// Console text before graphics start: standard output and standard input.
#include "platform/console.h"

#include <cstdio>
#include <iostream>

namespace platform {

void text_write(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void text_write_line(const std::string& text) { text_write(text + "\n"); }

std::string text_read_line() {
    std::string line;
    if (!std::getline(std::cin, line)) return {};
    return line;
}

}  // namespace platform
