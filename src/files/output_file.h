// Output that appears whole or not at all: written to an exclusively created
// temporary file in the target's folder and renamed over the target only when
// complete; on any failure the temporary file is removed and the target stays
// as it was.
#pragma once

#include <string>

namespace files {

struct OutputFile {
    std::string target;     // the file replaced (for a symbolic link, the file it points to)
    std::string temporary;  // the file written meanwhile; empty when none is held
};

// Creates the empty temporary file for target. False with the reason in
// error; nothing is left then.
bool output_begin(const std::string& target, OutputFile& out, std::string& error);

// Renames the finished temporary file over the target. False with the reason
// in error; the temporary file is then removed.
bool output_commit(OutputFile& out, std::string& error);

// Removes the temporary file, if one is held.
void output_discard(OutputFile& out);

}  // namespace files
