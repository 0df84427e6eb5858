// The file-name prompt and the file chooser: the two ways the program asks
// for a file, both giving a bare name without extension, and the last name
// given, which the prompt offers next time.
#pragma once

#include <string>
#include <vector>

namespace files {

inline constexpr int FILE_NAME_MAX = 14;   // characters of a bare name
inline constexpr int CHOOSER_ENTRIES = 50; // "[PATH...]" and at most 49 names

struct FileChooserState {
    std::string last_file_name;  // at most FILE_NAME_MAX characters
};

extern FileChooserState file_chooser;

// Forgets the last name.
void reset_file_chooser();

// Asks for a name to write to, offering the last name. The file's name (the
// part after the last folder typed) loses whatever follows its first "." and
// is cut to 14 characters; folders before it stay as typed, and a name of
// "." or ".." stays too, for the caller to refuse; a name ending in ".toml"
// (a graph's text form) is kept whole. The answer becomes the
// last name. Empty when the user gave none.
std::string ask_file_name();

// The names of the files "*.extension" of the current directory, as the
// chooser lists them: "[PATH...]" first, then at most 49 names up to their
// first "." (and the files "*.whole_name_extension" by their whole names),
// sorted. ok is false when the directory could not be searched.
void build_entry_list(const std::string& extension, std::vector<std::string>& entries, bool& ok,
                      const std::string& whole_name_extension = "");

// Lets the user pick one of the files "*.extension" (or
// "*.whole_name_extension", given whole) of the current directory, or change
// the directory first. chosen is false when the user left with Esc or
// Cancel. The screen under the chooser is put back.
void choose_file(const std::string& extension, std::string& name, bool& chosen,
                 const std::string& whole_name_extension = "");

}  // namespace files
