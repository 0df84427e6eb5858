// The printer device LPT1: the file or device LAYERPLOT_PRINTER names, else
// LPT1.PRN in the start-up directory, opened for appending at the first
// print, and never waited for longer than a deadline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The printer kinds; PDF_FILE prints to a PDF file instead of LPT1.
inline constexpr std::uint8_t LASER_JET = 0, DOT_MATRIX = 1, PDF_FILE = 2;

struct PrinterSettings {
    std::uint8_t printer_kind = DOT_MATRIX;  // what print jobs are formatted for
};

extern PrinterSettings printer_settings;

// Sends bytes to the printer, opening it first when needed (reached through
// symbolic links only as save_target allows); false when it cannot be
// opened or written, or takes nothing for the deadline (about 5 s).
bool printer_write(const void* bytes, std::size_t count);
bool printer_write(const std::string& bytes);

// Pushes what was sent out to the device; false on error.
bool printer_flush();

// The device's own name (its path's last part, "LPT1.PRN" by default), and
// why the last open or send failed: the host's reason, "off line", "it
// takes nothing" (for the deadline) or "not on line" (a pipe with no reader).
std::string printer_device_name();
const std::string& printer_failure();

// A print job begins; it ends either way. A failed job is cut off a printer
// file again (it keeps the length it had when the job began), and the
// device is opened afresh by the next job.
void printer_begin_job();
void printer_end_job(bool failed);

// The file a print to PDF writes: LAYERPLOT_PRINTER when it ends in ".pdf"
// (any case), else PICTURE.PDF in the start-up directory, or the first of
// PICTURE1.PDF, PICTURE2.PDF, ... there that does not exist yet.
std::string pdf_printer_path();

// Closes the device (the next print opens it again), sets the kind back
// and clears the test hooks.
void printer_unit_reset();

// Test hook: writes fail once this many more bytes were sent (-1: never),
// as when the printer goes off line in the middle of a job.
void printer_fail_writes_after(std::int64_t bytes);

// Test hook: how long the printer may take nothing before the job fails.
void printer_set_deadline_ms(int ms);

}  // namespace platform
