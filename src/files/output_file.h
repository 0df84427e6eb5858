// Output that appears whole or not at all: written to an exclusively created
// temporary file in the target's folder, through the descriptor that created
// it, and renamed over the target only when complete and on the disk; on any
// failure the temporary file is removed and the target stays as it was.
#pragma once

#include <string>

#include "platform/dos.h"

namespace files {

struct OutputFile {
    std::string target;     // the file replaced (for a symbolic link, the file it points to)
    std::string temporary;  // the file written meanwhile; empty when none is held
    platform::DosFile file; // open on the temporary while it is held
};

// Creates the empty temporary file for target and keeps it open for the
// writer. False with the reason in error; nothing is left then.
bool output_begin(const std::string& target, OutputFile& out, std::string& error);

// Puts the finished temporary file in the target's place. False with the
// reason in error; the temporary file is then removed.
bool output_commit(OutputFile& out, std::string& error);

// Closes and removes the temporary file, if one is held.
void output_discard(OutputFile& out);

}  // namespace files
