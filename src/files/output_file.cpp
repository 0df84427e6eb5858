// Whole-or-nothing output files over the platform's safe-saving services,
// for writers (PNG, GIF) that take a file name.
#include "files/output_file.h"

#include "platform/dos.h"

namespace files {

bool output_begin(const std::string& target, OutputFile& out, std::string& error) {
    out = OutputFile{};
    out.target = platform::save_target(target);
    platform::DosFile file;
    std::string created;
    if (!platform::file_create_beside(file, out.target, 1, created)) {
        error = platform::dos_error_text();
        return false;
    }
    out.temporary = created;
    if (platform::file_close(file)) return true;
    error = platform::dos_error_text();
    output_discard(out);
    return false;
}

bool output_commit(OutputFile& out, std::string& error) {
    if (!out.temporary.empty() && platform::file_rename(out.temporary, out.target)) {
        out.temporary.clear();
        return true;
    }
    error = out.temporary.empty() ? "nothing was written" : platform::dos_error_text();
    output_discard(out);
    return false;
}

void output_discard(OutputFile& out) {
    if (!out.temporary.empty()) platform::file_remove(out.temporary);
    out.temporary.clear();
}

}  // namespace files
