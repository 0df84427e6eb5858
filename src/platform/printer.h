// The printer device LPT1: the file or device LAYERPLOT_PRINTER names, else
// LPT1.PRN in the start-up directory, opened for appending at the first print.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// Closes the device (the next print opens it again), sets the kind back
// and clears the test hook.
void printer_unit_reset();

// Test hook: writes fail once this many more bytes were sent (-1: never),
// as when the printer goes off line in the middle of a job.
void printer_fail_writes_after(std::int64_t bytes);

}  // namespace platform
