// A folder of the running test's own for the files a test is about, made
// empty at the start and removed at the end; each build of Real has its own,
// so the two test binaries may run at once.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A file name inside the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
