// The printer device: opened for appending at the first print, so that a
// missing printer only matters to a print job.
#include "platform/printer.h"

#include <cstdio>

#include "platform/host.h"

namespace platform {

PrinterSettings printer_settings;

namespace {

struct PrinterUnit {
    std::FILE* device = nullptr;
    std::int64_t writes_left = -1;  // the test hook: bytes that may still go out
};
PrinterUnit printer;

std::string device_path() {
    std::string path = environment_settings().printer_path;
    if (!path.empty()) return path;
    return start_directory() + "/LPT1.PRN";
}

bool open_device() {
    if (printer.device == nullptr) printer.device = std::fopen(device_path().c_str(), "ab");
    return printer.device != nullptr;
}

}  // namespace

bool printer_write(const void* bytes, std::size_t count) {
    if (!open_device()) return false;
    if (printer.writes_left >= 0) {
        if (static_cast<std::int64_t>(count) > printer.writes_left) {
            printer.writes_left = 0;
            return false;
        }
        printer.writes_left -= static_cast<std::int64_t>(count);
    }
    return std::fwrite(bytes, 1, count, printer.device) == count;
}

bool printer_write(const std::string& bytes) { return printer_write(bytes.data(), bytes.size()); }

bool printer_flush() { return printer.device != nullptr && std::fflush(printer.device) == 0; }

void printer_fail_writes_after(std::int64_t bytes) { printer.writes_left = bytes; }

void printer_unit_reset() {
    if (printer.device != nullptr) std::fclose(printer.device);
    printer = PrinterUnit{};
    printer_settings = PrinterSettings{};
}

}  // namespace platform
