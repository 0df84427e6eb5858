// Whole-or-nothing output files over the platform's safe-saving services.
#include "files/output_file.h"

namespace files {

// Writes a file by way of a temporary beside the target: begin creates it, the caller fills it
// through out.file, and commit or discard ends it, a non-empty temporary name marking one as held.
bool output_begin(const std::string& target, OutputFile& out, std::string& error) {
    out = OutputFile{};
    std::string created;
    if (!platform::save_target(target, out.target) ||
        !platform::file_create_beside(out.file, out.target, 1, created)) {
        error = platform::dos_error_text();
        return false;
    }
    out.temporary = created;
    return true;
}

bool output_commit(OutputFile& out, std::string& error) {
    if (!out.temporary.empty() && platform::file_commit_beside(out.file, out.temporary, out.target)) {
        out.temporary.clear();
        return true;
    }
    error = out.temporary.empty() ? "nothing was written" : platform::dos_error_text();
    // Cleared on failure too, so that a later output_discard does not remove a file by this name.
    out.temporary.clear();
    return false;
}

void output_discard(OutputFile& out) {
    if (out.file.slot >= 0) platform::file_close(out.file);
    if (!out.temporary.empty()) platform::file_remove(out.temporary);
    out.temporary.clear();
}

}  // namespace files
