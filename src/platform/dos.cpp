// DOS services over POSIX: a table of open files, names matched without
// regard to case, the directory search, the current directory and the
// file system's free space.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"

namespace platform {

namespace {

// A slot of the table; a null stream marks it free for the next open.
struct OpenFile {
    std::FILE* stream = nullptr;
    bool written = false;  // opened to write: its data goes to the disk before it is closed
};

// The state shared by all the functions here. The error text is not cleared by a success, so it
// means something only after a failure.
struct DosUnit {
    std::vector<OpenFile> files;
    std::string error;
    std::int64_t writes_left = -1;  // test hook: bytes until writes fail, -1 never
    std::int64_t free_shown = -1;   // test hook: the free space reported, -1 the file system's
};
DosUnit dos;

// Always returns false, so that a caller can record the cause and return in one statement.
bool fail(const std::string& text) {
    dos.error = text;
    return false;
}

bool fail_errno() { return fail(std::strerror(errno)); }

// Turns a slot number into its stream; a negative, too large or released slot gives nullptr, which
// the file functions check before any use.
std::FILE* handle(const DosFile& file) {
    if (file.slot < 0 || static_cast<std::size_t>(file.slot) >= dos.files.size()) return nullptr;
    return dos.files[static_cast<std::size_t>(file.slot)].stream;
}

// Only A to Z are folded, whatever the locale; other bytes must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Wildcards * (any run) and ? (one character), compared without case.
bool matches(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    // A star first tries to stand for nothing, then swallows one character and tries again: for
    // "*.DAT" and "plot.dat" it takes p, l, o and t until ".dat" fits the rest.
    if (*pattern == '*') return matches(pattern + 1, name) || (*name != '\0' && matches(pattern, name + 1));
    if (*name == '\0') return false;
    if (*pattern != '?' && lower(*pattern) != lower(*name)) return false;
    return matches(pattern + 1, name + 1);
}

// Backslashes become slashes and a leading drive letter goes away.
std::string host_form(const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    // "C:\DATA\A.DAT" becomes "/DATA/A.DAT", while "C:A.DAT" becomes "A.DAT", relative to the
    // current directory.
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.erase(0, 2);
    return path;
}

// stat follows links, so a link whose target is missing counts as not existing.
bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool is_directory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A regular file, or a link to one: the only kind the program reads or lists.
bool is_regular(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entry of directory dir whose name equals part in any case; part when none.
std::string match_in(const std::string& dir, const std::string& part) {
    // An exact spelling wins over one that differs in case. dir is empty or ends in a slash, so
    // the two can simply be joined.
    if (part.empty() || part == "." || part == ".." || exists(dir + part)) return part;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return part;
    std::string found = part;
    while (dirent* e = readdir(d)) {
        // When several entries differ only in case, the first one the directory yields is taken.
        if (same_name(e->d_name, part)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// With 100 bytes left, a write of 60 passes and leaves 40; one of 50 then fails as a whole and
// sets the rest to 0, so later writes of any length above 0 fail too.
bool count_write(std::size_t bytes) {
    if (dos.writes_left < 0) return true;
    if (static_cast<std::int64_t>(bytes) > dos.writes_left) {
        dos.writes_left = 0;
        return false;
    }
    dos.writes_left -= static_cast<std::int64_t>(bytes);
    return true;
}

// Must agree with open_flags, because fdopen needs a mode that fits the descriptor's access.
const char* mode_text(FileMode mode) {
    switch (mode) {
        case FileMode::read: return "rb";
        case FileMode::create: return "wb";
        case FileMode::append: return "ab";
        case FileMode::read_write: return "r+b";
    }
    return "rb";
}

// Creating and emptying happen here, since fdopen's "wb" does not truncate. read_write has no
// O_CREAT, so that file must already exist.
int open_flags(FileMode mode) {
    switch (mode) {
        case FileMode::read: return O_RDONLY;
        case FileMode::create: return O_WRONLY | O_CREAT | O_TRUNC;
        case FileMode::append: return O_WRONLY | O_CREAT | O_APPEND;
        case FileMode::read_write: return O_RDWR;
    }
    return O_RDONLY;
}

// Released slots are reused and the table does not shrink on a close, so the slot numbers of other
// open files stay valid.
int free_slot() {
    for (std::size_t i = 0; i < dos.files.size(); ++i)
        if (dos.files[i].stream == nullptr) return static_cast<int>(i);
    dos.files.push_back(OpenFile{});
    return static_cast<int>(dos.files.size() - 1);
}

void hold(DosFile& file, std::FILE* stream, std::size_t record_size, bool written) {
    file.slot = free_slot();
    // A record size of 0 becomes 1, because file_record_count divides by it.
    file.record_size = record_size == 0 ? 1 : record_size;
    dos.files[static_cast<std::size_t>(file.slot)] = OpenFile{stream, written};
}

// "plot.png" gives ".", "/plot.png" gives "/" and "/a/plot.png" gives "/a".
std::string parent_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link in a folder that others may write to (sticky, or writable by all)
// is followed only when the user or the folder's owner made it: another
// user's link there could point a write at any file the user owns.
bool may_follow(const std::string& folder, const struct stat& link) {
    struct stat dir;
    // A folder that cannot be examined counts as a refusal.
    if (stat(folder.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & (S_ISVTX | S_IWOTH)) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

// Empty parts are dropped, so leading, trailing and doubled slashes leave no trace: "/a//b/" gives
// a and b.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string read_link(const std::string& path) {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    // readlink adds no terminating zero, so the length comes from its result. An empty string
    // tells follow_links that the read failed.
    return n < 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(n));
}

constexpr int MAX_LINK_HOPS = 40;

// The absolute path with every symbolic link taken out, each one checked
// with may_follow on the way; a part that does not exist ends the walk with
// the rest kept as typed. False with the cause when a link is refused.
bool follow_links(const std::string& name, std::string& resolved) {
    std::string path = name;
    if (path.empty() || path[0] != '/') path = current_directory() + "/" + path;
    std::vector<std::string> rest = split_path(path);
    // The part already resolved, free of links and without a trailing slash; empty stands for the
    // root.
    std::string done;
    int hops = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& part = rest[i];
        if (part == ".") continue;
        if (part == "..") {
            // Since done holds no links, cutting its last part gives the real parent; at the root
            // ".." stays there.
            done = done.empty() ? done : done.substr(0, done.rfind('/'));
            continue;
        }
        const std::string candidate = done + "/" + part;
        struct stat info;
        if (lstat(candidate.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            done = candidate;
            continue;
        }
        // The count ends the walk for links that lead back to themselves; the 41st link is
        // refused.
        if (++hops > MAX_LINK_HOPS) return fail("too many symbolic links");
        if (!may_follow(done.empty() ? "/" : done, info)) return fail("link owned by another user");
        const std::string link = read_link(candidate);
        if (link.empty()) return fail_errno();
        // A relative target continues from the link's own folder, which done still holds; an
        // absolute one starts again at the root.
        if (link[0] == '/') done.clear();
        std::vector<std::string> next = split_path(link);
        // The link's parts go before those not yet walked. For /a/l/f with l leading to ../b, done
        // is /a and the list becomes "..", b, f, which ends as /b/f.
        next.insert(next.end(), rest.begin() + static_cast<long>(i) + 1, rest.end());
        rest = std::move(next);
        // The loop's increment wraps this to 0, so the new list is walked from its start.
        i = static_cast<std::size_t>(-1);
    }
    // Written only on success and after name was copied, so a caller may pass the same string for
    // both, as file_open does.
    resolved = done.empty() ? "/" : done;
    return true;
}

// The marker of the program's temporary files: ".NAME.~PID~XXXXXX".
const char* const TEMPORARY_MARK = ".~";

// The pid in a temporary's name, or 0 when the name is none of ours.
long temporary_pid(const std::string& name) {
    if (name.size() < 10 || name[0] != '.') return 0;
    const auto mark = name.rfind(TEMPORARY_MARK);
    // The last seven characters are "~" and mkstemp's six. In ".a.png.~123~AbCdEf" the mark is at
    // 6 and tail is 11, so the digits are 8 to 10.
    const std::size_t tail = name.size() - 7;
    if (mark == std::string::npos || tail <= mark + 2 || name[tail] != '~') return 0;
    long pid = 0;
    for (std::size_t i = mark + 2; i < tail; ++i) {
        // Tested before the next digit is added, so at most nine significant digits are taken and
        // the number fits a pid_t.
        if (name[i] < '0' || name[i] > '9' || pid > 99999999) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Signal 0 only asks whether the process exists. Only ESRCH means it is gone; a refusal for lack
// of permission means that it still runs.
bool process_gone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Temporaries of the user's that a killed save left in folder: their
// process is gone, so nothing will rename or remove them.
void remove_stale_temporaries(const std::string& folder) {
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return;
    while (dirent* e = readdir(d)) {
        const long pid = temporary_pid(e->d_name);
        if (pid <= 0 || pid == getpid() || !process_gone(pid)) continue;
        const std::string path = folder + "/" + e->d_name;
        struct stat info;
        // lstat looks at the entry itself, so a link with such a name is left alone, as are other
        // users' files.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlink(path.c_str());
    }
    closedir(d);
}

// The folder's entries (a rename in it) reach the disk.
bool sync_folder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail_errno();
    const bool synced = fsync(fd) == 0;
    // The cause is recorded before close, which may change errno.
    if (!synced) fail_errno();
    close(fd);
    return synced;
}

// The stream's data reaches the disk.
bool sync_stream(std::FILE* f) {
    // fsync knows only what the kernel has, so the stream's own buffer must be handed over first.
    if (std::fflush(f) != 0) return fail_errno();
    // EINVAL and EROFS say that this kind of file cannot be synced, which is not counted as a lost
    // write.
    if (fsync(fileno(f)) != 0 && errno != EINVAL && errno != EROFS) return fail_errno();
    return true;
}

}  // namespace

// Finds the existing spelling part by part: "\data\plot.dat" may become "/Data/PLOT.DAT". Parts
// that match nothing stay as typed, so the name of a file yet to be created passes through.
std::string resolve_name(const std::string& name) {
    std::string path = host_form(name);
    if (path.empty() || exists(path)) return path;
    std::string done = path[0] == '/' ? "/" : "";
    std::size_t start = done.size();
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        done += match_in(done, part);
        if (end < path.size()) done += '/';
        start = end + 1;
    }
    return done;
}

bool file_exists(const std::string& name) { return exists(resolve_name(name)); }

bool folder_exists(const std::string& name) { return is_directory(resolve_name(name)); }

bool file_open(DosFile& file, const std::string& name, FileMode mode, std::size_t record_size) {
    file = DosFile{};
    std::string path = resolve_name(name);
    if (path.empty()) return fail("No file name");
    // Tested here because opening a directory for reading would succeed in open itself.
    if (is_directory(path)) return fail("Is a directory");
    // Opening a device or a pipe could block for good; only files are opened.
    if (exists(path) && !is_regular(path)) return fail("Not a regular file");
    // A file written is reached only through links the user could have
    // made, and opened where they lead without following another one.
    const bool writes = mode != FileMode::read;
    if (writes && !follow_links(path, path)) return false;
    // O_NOFOLLOW makes the open fail if the last part has become a link since follow_links looked.
    // The mode 0666 is narrowed by the umask.
    const int fd = open(path.c_str(), open_flags(mode) | O_CLOEXEC | (writes ? O_NOFOLLOW : 0), 0666);
    if (fd < 0) return fail_errno();
    std::FILE* f = fdopen(fd, mode_text(mode));
    if (f == nullptr) {
        fail_errno();
        close(fd);
        return false;
    }
    hold(file, f, record_size, writes);
    return true;
}

// Gives the file behind any links, so that the later rename replaces that file and not the link
// leading to it.
bool save_target(const std::string& name, std::string& target) {
    const std::string path = resolve_name(name);
    if (path.empty()) return fail("No file name");
    return follow_links(path, target);
}

// mkstemp makes the file for its owner alone: it gets the target's mode, or
// that of any new file under the process's umask. The name carries the pid,
// so that a later save can tell a temporary whose process was killed.
bool file_create_beside(DosFile& file, const std::string& target, std::size_t record_size, std::string& created_name) {
    file = DosFile{};
    remove_stale_temporaries(parent_of(target));
    std::string name = target;
    const auto slash = name.rfind('/');
    // The dot goes before the last part: "/a/plot.png" in process 123 gives "/a/.plot.png.~123~"
    // and six characters. Staying in the target's folder lets rename replace it in one step, and
    // find_files passes over the dot name.
    name.insert(slash == std::string::npos ? 0 : slash + 1, ".");
    std::string pattern = name + TEMPORARY_MARK + std::to_string(getpid()) + "~XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return fail_errno();
    struct stat info;
    mode_t mode = 0;
    if (stat(target.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so the old mask is put back at once; 022 gives a
        // new file the mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // fchmod is not narrowed by the umask, so the file gets exactly this mode.
    std::FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        fail_errno();
        close(fd);
        unlink(pattern.c_str());
        return false;
    }
    hold(file, f, record_size, true);
    created_name = pattern;
    return true;
}

// The name is renamed only while it is still the file that was written: a
// temporary swapped for something else is never put in the target's place.
bool file_commit_beside(DosFile& file, const std::string& temporary, const std::string& target) {
    std::FILE* f = handle(file);
    if (f == nullptr) return fail("File not open");
    struct stat written, named;
    // The data is synced before the rename; otherwise a crash could leave the target's name on a
    // file whose contents never reached the disk.
    bool ok = sync_stream(f) && fstat(fileno(f), &written) == 0;
    dos.files[static_cast<std::size_t>(file.slot)].written = false;  // synced now: the close need not again
    if (ok && (lstat(temporary.c_str(), &named) != 0 || named.st_dev != written.st_dev ||
               named.st_ino != written.st_ino)) {
        fail("the temporary file was replaced");
        ok = false;
    }
    // file_close stands first so that the slot is released even when an earlier step failed.
    ok = file_close(file) && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) ok = fail_errno();
    if (!ok) {
        if (lstat(temporary.c_str(), &named) == 0 && named.st_dev == written.st_dev && named.st_ino == written.st_ino)
            unlink(temporary.c_str());
        return false;
    }
    host_files_changed(target);
    // The rename is done by now; false here means only that the folder's new entry could not be
    // confirmed on the disk.
    return sync_folder(parent_of(target));
}

// The target keeps its old contents until write has succeeded. write must leave the file open,
// because the commit works on its stream.
bool file_write_whole(const std::string& path, const std::function<bool(DosFile&)>& write) {
    std::string target, temporary;
    DosFile file;
    if (!save_target(path, target) || !file_create_beside(file, target, 1, temporary)) return false;
    if (write(file)) return file_commit_beside(file, temporary, target);
    // Closing can record an error of its own, so the cause from write is kept and put back.
    const std::string cause = dos.error;
    file_close(file);
    unlink(temporary.c_str());
    dos.error = cause;
    return false;
}

std::FILE* file_stream(const DosFile& file) { return handle(file); }

void stream_start_writeback(std::FILE* stream) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (stream == nullptr || std::fflush(stream) != 0) return;
    // Offset and length 0 mean the whole file. This starts the disk writes without waiting and
    // promises nothing about their completion, so it does not replace sync_stream.
    sync_file_range(fileno(stream), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)stream;
#endif
}

bool file_read_record(DosFile& file, void* record) {
    std::FILE* f = handle(file);
    if (f == nullptr) return fail("File not open");
    long start = std::ftell(f);
    if (std::fread(record, 1, file.record_size, f) == file.record_size) return true;
    // After a short read the position returns to the record's start, although record may already
    // hold some of the bytes.
    std::fseek(f, start, SEEK_SET);
    return fail("Read past end of file");
}

bool file_write_record(DosFile& file, const void* record) {
    return file_write_block(file, record, file.record_size);
}

// A short count is returned without an error text, so the caller must compare it with bytes to
// notice the end.
std::size_t file_read_block(DosFile& file, void* buffer, std::size_t bytes) {
    std::FILE* f = handle(file);
    if (f == nullptr) {
        fail("File not open");
        return 0;
    }
    return std::fread(buffer, 1, bytes, f);
}

bool file_write_block(DosFile& file, const void* buffer, std::size_t bytes) {
    std::FILE* f = handle(file);
    if (f == nullptr) return fail("File not open");
    // The test limit is checked before anything is written, so a refused block leaves no part of
    // itself in the file.
    if (!count_write(bytes)) return fail("Disk full");
    if (std::fwrite(buffer, 1, bytes, f) != bytes) return fail_errno();
    return true;
}

// Measures by seeking to the end and back, so the position is kept. An incomplete last record is
// not counted: 100 bytes in records of 32 give 3.
std::int64_t file_record_count(const DosFile& file) {
    std::FILE* f = handle(file);
    if (f == nullptr) return 0;
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<std::int64_t>(size) / static_cast<std::int64_t>(file.record_size);
}

bool file_at_end(const DosFile& file) {
    std::FILE* f = handle(file);
    if (f == nullptr) return true;
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    // True as soon as no whole record is left: at 96 of 100 bytes with records of 32, the last 4
    // count as the end.
    return size - here < static_cast<long>(file.record_size);
}

// Records count from 0, so record 3 of size 32 starts at byte 96. A position beyond the end is no
// error here.
bool file_seek_record(DosFile& file, std::int64_t n) {
    std::FILE* f = handle(file);
    if (f == nullptr) return fail("File not open");
    if (n < 0) return fail("Seek before start of file");
    long offset = static_cast<long>(n * static_cast<std::int64_t>(file.record_size));
    if (std::fseek(f, offset, SEEK_SET) != 0) return fail_errno();
    return true;
}

bool file_truncate(DosFile& file, std::int64_t bytes) {
    std::FILE* f = handle(file);
    if (f == nullptr) return fail("File not open");
    if (bytes < 0) return fail("Truncate before start of file");
    // Buffered bytes go out before the cut; written later they could land past the new end. A size
    // beyond the present one lengthens the file with zeros.
    if (std::fflush(f) != 0 || ftruncate(fileno(f), static_cast<off_t>(bytes)) != 0) return fail_errno();
    if (std::fseek(f, static_cast<long>(bytes), SEEK_SET) != 0) return fail_errno();
    return true;
}

bool file_close(DosFile& file) {
    std::FILE* f = handle(file);
    if (f == nullptr) return fail("File not open");
    const bool written = dos.files[static_cast<std::size_t>(file.slot)].written;
    // The slot is released before flushing and closing, so it is free again whatever their
    // outcome.
    dos.files[static_cast<std::size_t>(file.slot)] = OpenFile{};
    file.slot = -1;
    bool flushed = written ? sync_stream(f) : std::fflush(f) == 0;
    // sync_stream has already recorded its cause; only a failed plain fflush still needs it.
    // Likewise, an error in fclose is recorded only when the flush went well, so the first cause
    // stays.
    if (!flushed && !written) fail_errno();
    bool closed = std::fclose(f) == 0;
    if (flushed && !closed) fail_errno();
    host_files_changed("");
    return flushed && closed;
}

const std::string& dos_error_text() { return dos.error; }

bool find_files(const std::string& pattern, bool directories, std::vector<DirEntry>& found) {
    found.clear();
    DIR* d = opendir(".");
    if (d == nullptr) return fail_errno();
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == ".") continue;
        bool dir = is_directory(name);
        // The pattern is not applied to directories. The parent is listed, but other names
        // starting with a dot are not; the order is the directory's own.
        if (dir && directories && (name == ".." || name[0] != '.')) {
            found.push_back(DirEntry{name, true});
            continue;
        }
        if (!dir && name[0] != '.' && is_regular(name) && matches(pattern.c_str(), name.c_str()))
            found.push_back(DirEntry{name, false});
    }
    closedir(d);
    return true;
}

std::string current_directory() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        fail_errno();
        return ".";
    }
    return buffer;
}

bool change_directory(const std::string& path) {
    std::string target = resolve_name(path);
    // A bare "C:" is empty once the drive is taken off, and leads to the root.
    if (target.empty()) target = "/";
    if (chdir(target.c_str()) != 0) return fail_errno();
    return true;
}

// The drive number is ignored: the current directory's file system is measured. A test value of 0
// counts as set, and -1 is returned on failure.
std::int64_t disk_free(int) {
    if (dos.free_shown >= 0) return dos.free_shown;
    struct statvfs info;
    if (statvfs(".", &info) != 0) {
        fail_errno();
        return -1;
    }
    // f_bavail counts what ordinary users may still use, in units of f_frsize: 1000 units of 4096
    // give 4096000 bytes.
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

// Works on the text alone, without matching case or following links, so the name need not exist:
// "C:\DATA\..\A.DAT" gives "/A.DAT".
std::string expand_path(const std::string& name) {
    std::string path = host_form(name);
    if (path.empty() || path[0] != '/') path = current_directory() + "/" + path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            // At the root ".." has nothing to remove and is dropped.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    return full.empty() ? "/" : full;
}

int drive_of(const std::string&) { return 0; }

bool file_rename(const std::string& from, const std::string& to) {
    // rename replaces an existing target, and because to is resolved as well, that may be a file
    // spelled in another case.
    if (std::rename(resolve_name(from).c_str(), resolve_name(to).c_str()) != 0) return fail_errno();
    host_files_changed(to);
    return true;
}

bool file_remove(const std::string& name) {
    if (std::remove(resolve_name(name).c_str()) != 0) return fail_errno();
    return true;
}

// The limit counts only what passes through file_write_block; writes made directly on the stream
// from file_stream are not counted. A negative value lifts it.
void dos_fail_writes_after(std::int64_t bytes) { dos.writes_left = bytes; }

void dos_report_disk_free(std::int64_t bytes) { dos.free_shown = bytes; }

void dos_unit_reset() {
    // Streams are closed without a sync, and DosFile values from before must not be used again,
    // since their slot numbers may soon belong to other files.
    for (const OpenFile& f : dos.files)
        if (f.stream != nullptr) std::fclose(f.stream);
    dos = DosUnit{};
}

}  // namespace platform
