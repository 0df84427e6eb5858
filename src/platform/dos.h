// DOS services on the host's file system: files of fixed-size records and
// untyped blocks, case-insensitive names, directory search, the current
// directory, free disk space, path expansion, rename and remove. Drive
// letters do not exist: drive_of gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class FileMode { read, create, append, read_write };

// An open file; record_size is 1 for untyped block files.
struct DosFile {
    int slot = -1;
    std::size_t record_size = 1;
};

// Opens a file; for read, append and read_write the name is found whatever
// its case on disk; create replaces a file of that name in any case. Only
// regular files are opened; a file opened to write is reached through
// symbolic links only as save_target allows, and is flushed to the disk
// when closed. False (with the error text in dos_error_text) when it cannot
// be opened.
bool file_open(DosFile& file, const std::string& name, FileMode mode, std::size_t record_size);

// Reads the next whole record; false at the end (fewer bytes than a record left) or on error.
bool file_read_record(DosFile& file, void* record);

// Writes one record at the current place; false on error.
bool file_write_record(DosFile& file, const void* record);

// Reads up to bytes bytes; returns how many were read (0 at the end or on error).
std::size_t file_read_block(DosFile& file, void* buffer, std::size_t bytes);

// Writes bytes bytes; false when not all could be written.
bool file_write_block(DosFile& file, const void* buffer, std::size_t bytes);

// True when fewer than one whole record is left to read.
bool file_at_end(const DosFile& file);

// Whole records in the file; places the file at record n.
std::int64_t file_record_count(const DosFile& file);
bool file_seek_record(DosFile& file, std::int64_t n);

// Cuts the file to its first bytes bytes and places it at its new end; false on error.
bool file_truncate(DosFile& file, std::int64_t bytes);

// Closes the file (flushing it); false when the flush or close failed.
bool file_close(DosFile& file);

// The host's text for the last failure of a file or directory service.
const std::string& dos_error_text();

// The name as it is on disk for a name given in any case (the name itself when none matches).
std::string resolve_name(const std::string& name);
bool file_exists(const std::string& name);

// True when name (in any case) is a folder, or a link to one.
bool folder_exists(const std::string& name);

struct DirEntry {
    std::string name;  // as on disk
    bool is_directory = false;
};

// Searches the current directory for names matching pattern (* and ?, any
// case), in directory order; with directories, every subdirectory (and "..")
// is reported too whatever its name. False when the directory cannot be read.
bool find_files(const std::string& pattern, bool directories, std::vector<DirEntry>& found);

// The current directory; changes it (any case, \ or /, a leading "X:" is ignored).
std::string current_directory();
bool change_directory(const std::string& path);

// Free bytes on the current directory's file system (drive ignored); -1 on error.
std::int64_t disk_free(int drive);

// The full path of a name, with . and .. taken out.
std::string expand_path(const std::string& name);

// Always 0: there are no drive letters here.
int drive_of(const std::string& name);

// For safe saving. The file a save to name writes, as an absolute path with
// every symbolic link followed. A link in a folder that others may write to
// (sticky or writable by all) is followed only when the user or the
// folder's owner owns it; false with the cause in dos_error_text otherwise.
bool save_target(const std::string& name, std::string& target);

// Creates, exclusively, a new file in target's folder under a hidden name no
// other file has (the process's id in it), with target's permissions (or a
// new file's); gives its name. Removes the user's temporaries in that folder
// whose process is gone.
bool file_create_beside(DosFile& file, const std::string& target, std::size_t record_size, std::string& created_name);

// Finishes a file made by file_create_beside: its data to the disk, closed,
// renamed over target, the folder to the disk. False when any step fails or
// the temporary's name no longer names the file written; the temporary is
// removed then and the target stays as it was.
bool file_commit_beside(DosFile& file, const std::string& temporary, const std::string& target);

// Writes path whole or not at all: write fills a temporary made beside the
// file path names, which then takes its place. False with the cause in
// dos_error_text (or what write reported) when any step fails.
bool file_write_whole(const std::string& path, const std::function<bool(DosFile&)>& write);

// The open file's stream, for writers (libpng, giflib) that write through it.
std::FILE* file_stream(const DosFile& file);

// Starts the disk writing what the stream holds so far and returns at once,
// so that the sync that later makes the file whole has less to wait for.
// Nothing is told: the writes and the sync tell any fault themselves.
void stream_start_writeback(std::FILE* stream);

// Rename over an existing target, remove.
bool file_rename(const std::string& from, const std::string& to);
bool file_remove(const std::string& name);

// Test hook: writes fail once this many more bytes were written (-1: never), as on a full disk.
void dos_fail_writes_after(std::int64_t bytes);

// Test hook: disk_free reports this many bytes (-1: the file system's own).
void dos_report_disk_free(std::int64_t bytes);

// Closes every open file and clears the test hook.
void dos_unit_reset();

}  // namespace platform
