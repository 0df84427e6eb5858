// Output that appears whole or not at all: it is written to a temporary file
// of its own in the target's folder and renamed over the target only when
// complete; on any failure the temporary file is removed.
#pragma once

#include <string>

namespace platform {

struct OutputFile {
    std::string target;     // where the output is to appear (a symbolic link: the file it points to)
    std::string temporary;  // the file written meanwhile; empty when none is held
};

// Checks that target can be a file (not a directory) and creates an empty,
// exclusively made temporary file beside it, with the permissions a new file
// or the replaced one has. False with the reason in error; nothing is left.
bool output_begin(const std::string& target, OutputFile& out, std::string& error);

// Renames the finished temporary file over the target. False with the reason
// in error; the temporary file is then removed.
bool output_commit(OutputFile& out, std::string& error);

// Removes the temporary file, if one is held.
void output_discard(OutputFile& out);

}  // namespace platform
