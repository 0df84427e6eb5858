// The printer device LPT1: the file or device LAYERPLOT_PRINTER names, else
// LPT1.PRN in the start-up directory, opened for appending at the first print.
#pragma once

#include <cstddef>
#include <string>

#include <cstdint>

namespace platform {

inline constexpr std::uint8_t LASER_JET = 0, DOT_MATRIX = 1;

struct PrinterSettings {
    std::uint8_t printer_kind = DOT_MATRIX;  // what print jobs are formatted for
};

extern PrinterSettings printer_settings;

// Sends bytes to the printer, opening it first when needed; false when it
// cannot be opened or written.
bool printer_write(const void* bytes, std::size_t count);
bool printer_write(const std::string& bytes);

// Pushes what was sent out to the device; false on error.
bool printer_flush();

// Closes the device (the next print opens it again) and sets the kind back.
void printer_unit_reset();

}  // namespace platform
