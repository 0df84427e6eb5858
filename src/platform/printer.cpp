// The printer device: opened for appending at the first print, so that a
// missing printer only matters to a print job. It is opened and written
// without blocking: a printer that takes nothing for the deadline fails the
// job instead of freezing the program, and a failed job is cut off a
// printer file again.
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <thread>

#include "platform/dos.h"
#include "platform/host.h"

namespace platform {

PrinterSettings printer_settings;

namespace {

constexpr int DEFAULT_DEADLINE_MS = 5000;
constexpr std::size_t SEND_AT_BYTES = 64 * 1024;  // what is gathered before it goes out
constexpr int OPEN_RETRY_MS = 20;

struct PrinterUnit {
    int device = -1;
    std::string pending;           // taken, not yet sent
    bool in_job = false;
    std::int64_t job_start = -1;   // a printer file's length when the job began; -1 none known
    std::int64_t writes_left = -1; // the test hook: bytes that may still go out
    int deadline_ms = DEFAULT_DEADLINE_MS;
    std::string failure;           // why the last open or send failed
};
PrinterUnit printer;

bool failed(const std::string& why) {
    printer.failure = why;
    return false;
}

bool failed_errno() { return failed(std::strerror(errno)); }

using Clock = std::chrono::steady_clock;

int ms_since(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A relative name is taken in the start-up directory, wherever the file
// chooser has made another directory current since.
std::string device_path() {
    const std::string& path = environment_settings().printer_path;
    if (path.empty()) return start_directory() + "/LPT1.PRN";
    if (path[0] == '/') return path;
    return start_directory() + "/" + path;
}

bool names_pdf(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".pdf";
}

// The length of a printer that is a regular file; -1 for a device or a pipe.
std::int64_t file_length() {
    struct stat info;
    if (fstat(printer.device, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

// A pipe with no reader yet refuses a non-blocking open (ENXIO): that is
// tried again until the deadline, as a printer that is not yet on line.
int open_without_blocking(const std::string& path) {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    const auto start = Clock::now();
    for (;;) {
        const int fd = open(path.c_str(), flags, 0666);
        if (fd >= 0 || errno != ENXIO || ms_since(start) >= printer.deadline_ms) return fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(OPEN_RETRY_MS));
    }
}

bool open_device() {
    if (printer.device >= 0) return true;
    std::string path;
    if (!save_target(device_path(), path)) return failed(dos_error_text());
    printer.device = open_without_blocking(path);
    if (printer.device < 0) return errno == ENXIO ? failed("not on line") : failed_errno();
    // A reader that goes away must fail the job, not end the program.
    if (file_length() < 0) signal(SIGPIPE, SIG_IGN);
    if (printer.in_job && printer.job_start < 0) printer.job_start = file_length();
    return true;
}

// Sends every byte, waiting for the device while it takes some within the
// deadline; false when it refuses them or takes nothing for that long.
bool send_all(const char* bytes, std::size_t count) {
    auto progress = Clock::now();
    while (count > 0) {
        const ssize_t sent = write(printer.device, bytes, count);
        if (sent > 0) {
            bytes += sent;
            count -= static_cast<std::size_t>(sent);
            progress = Clock::now();
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return failed_errno();
        const int left = printer.deadline_ms - ms_since(progress);
        if (left <= 0) return failed("it takes nothing");
        pollfd ready{printer.device, POLLOUT, 0};
        if (poll(&ready, 1, left) < 0 && errno != EINTR) return failed_errno();
    }
    return true;
}

bool send_pending() {
    const bool sent = send_all(printer.pending.data(), printer.pending.size());
    printer.pending.clear();
    return sent;
}

void close_device() {
    if (printer.device >= 0) close(printer.device);
    printer.device = -1;
    printer.pending.clear();
}

}  // namespace

bool printer_write(const void* bytes, std::size_t count) {
    if (!open_device()) return false;
    if (printer.writes_left >= 0) {
        if (static_cast<std::int64_t>(count) > printer.writes_left) {
            printer.writes_left = 0;
            return failed("off line");
        }
        printer.writes_left -= static_cast<std::int64_t>(count);
    }
    printer.pending.append(static_cast<const char*>(bytes), count);
    return printer.pending.size() < SEND_AT_BYTES || send_pending();
}

bool printer_write(const std::string& bytes) { return printer_write(bytes.data(), bytes.size()); }

bool printer_flush() { return printer.device >= 0 ? send_pending() : failed("not open"); }

std::string printer_device_name() {
    const std::string path = device_path();
    return path.substr(path.find_last_of('/') + 1);
}

const std::string& printer_failure() { return printer.failure; }

void printer_begin_job() {
    printer.in_job = true;
    printer.failure.clear();
    printer.job_start = printer.device >= 0 ? file_length() : -1;
}

void printer_end_job(bool failed) {
    if (failed && printer.device >= 0) {
        printer.pending.clear();
        // A file that cannot be cut back keeps the part sent: the job is reported failed anyway.
        if (printer.job_start >= 0 && ftruncate(printer.device, static_cast<off_t>(printer.job_start)) != 0)
            printer.job_start = -1;
        // A device in trouble is opened afresh by the next job.
        close_device();
    }
    printer.in_job = false;
    printer.job_start = -1;
}

void printer_fail_writes_after(std::int64_t bytes) { printer.writes_left = bytes; }

void printer_set_deadline_ms(int ms) { printer.deadline_ms = ms; }

std::string pdf_printer_path() {
    const std::string& named = environment_settings().printer_path;
    if (names_pdf(named)) return named;
    const std::string folder = start_directory() + "/";
    std::string path = folder + "PICTURE.PDF";
    for (int n = 1; file_exists(path); ++n) path = folder + "PICTURE" + std::to_string(n) + ".PDF";
    return path;
}

void printer_unit_reset() {
    close_device();
    printer = PrinterUnit{};
    printer_settings = PrinterSettings{};
}

}  // namespace platform
