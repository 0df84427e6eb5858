// Whole-or-nothing output files: a temporary file made with O_EXCL in the
// target's folder (a name no user file has), renamed over the target.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link is written through: the file it points to is replaced.
std::string real_target(const std::string& target) {
    struct stat link {};
    if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
    char resolved[PATH_MAX];
    return realpath(target.c_str(), resolved) != nullptr ? std::string(resolved) : target;
}

// The mode of the file being replaced, else that of a new file.
mode_t new_file_mode(const std::string& target) {
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool output_begin(const std::string& target, OutputFile& out, std::string& error) {
    out = OutputFile{};
    out.target = real_target(target);
    struct stat st {};
    if (stat(out.target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
        return false;
    }
    std::string pattern = folder_of(out.target) + "/.layerplot-out-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    out.temporary = name.data();
    const bool ok = fchmod(fd, new_file_mode(out.target)) == 0;
    const int saved = errno;
    close(fd);
    if (!ok) {
        error = std::strerror(saved);
        output_discard(out);
        return false;
    }
    return true;
}

bool output_commit(OutputFile& out, std::string& error) {
    if (out.temporary.empty()) {
        error = "nothing was written";
        return false;
    }
    if (std::rename(out.temporary.c_str(), out.target.c_str()) != 0) {
        error = std::strerror(errno);
        output_discard(out);
        return false;
    }
    out.temporary.clear();
    return true;
}

void output_discard(OutputFile& out) {
    if (!out.temporary.empty()) unlink(out.temporary.c_str());
    out.temporary.clear();
}

}  // namespace platform
