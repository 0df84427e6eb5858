// DOS services on a scratch directory: names in any case, the directory
// search, records and blocks, the full-disk hook, rename and remove, paths.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

#if defined(LAYERPLOT_REAL48)
constexpr const char* REAL_NAME = "48";
#else
constexpr const char* REAL_NAME = "87";
#endif

// Each test works inside its own scratch directory as the current one, so bare names such as
// GRAPH.VXF are found there. The directory Graphs is always present and turns up in listings and
// counts.
class Dos : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        // One directory per test and Real: the test binaries run side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" / (std::string("dos_") + REAL_NAME + "_" + info->name());
        // A run that was killed may have left its directory behind, and old files would spoil the
        // searches and counts.
        fs::remove_all(scratch);
        fs::create_directories(scratch / "Graphs");
        fs::current_path(scratch);
        platform::dos_unit_reset();
    }
    void TearDown() override {
        platform::dos_unit_reset();
        // The process leaves the scratch directory before it is deleted, so that it is not left
        // standing in one that no longer exists.
        fs::current_path(home);
        fs::remove_all(scratch);
    }
    static void make(const std::string& name, const std::string& bytes) {
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file when make returns. A file of that name is overwritten.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string contents(const std::string& name) {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Directories are marked with a slash, and the list is sorted because a directory search
    // promises no order. Sorting is by character code, so capitals come before small letters.
    static std::vector<std::string> names(const std::vector<platform::DirEntry>& found) {
        std::vector<std::string> out;
        for (const auto& e : found) out.push_back(e.name + (e.is_directory ? "/" : ""));
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path home, scratch;
};

TEST_F(Dos, OpensForReadingWhateverTheCaseOnDisk) {
    make("GRAPH.VXF", "abc");
    for (const char* asked : {"GRAPH.VXF", "graph.vxf", "Graph.Vxf"}) {
        platform::DosFile f;
        ASSERT_TRUE(platform::file_open(f, asked, platform::FileMode::read, 1)) << asked;
        // The zeroed buffer is longer than the file, so the three bytes read are followed by a
        // terminator for the string comparison.
        char buffer[8] = {};
        // With a record size of 1 the count is in bytes. Asking for 8 and getting 3 is the normal
        // end of a file, not an error.
        EXPECT_EQ(platform::file_read_block(f, buffer, sizeof buffer), 3u);
        EXPECT_STREQ(buffer, "abc");
        EXPECT_TRUE(platform::file_close(f));
    }
    // Each part of the path takes its spelling from the disk, and the .. is kept, not folded away.
    EXPECT_EQ(platform::resolve_name("graphs/../graph.vxf"), "Graphs/../GRAPH.VXF");
    platform::DosFile missing;
    EXPECT_FALSE(platform::file_open(missing, "nothing.vxf", platform::FileMode::read, 1));
    EXPECT_FALSE(platform::dos_error_text().empty());
}

TEST_F(Dos, CreateReplacesTheFileOfThatNameInAnyCase) {
    make("Old.VXF", "old contents");
    platform::DosFile f;
    // The existing spelling wins: the file is opened as Old.VXF, and no second file appears beside
    // it.
    ASSERT_TRUE(platform::file_open(f, "OLD.vxf", platform::FileMode::create, 4));
    EXPECT_TRUE(platform::file_write_record(f, "new!"));
    EXPECT_TRUE(platform::file_close(f));
    EXPECT_EQ(contents("Old.VXF"), "new!");
    // On a file system that ignores case, OLD.vxf exists as well but is the same file, so only a
    // different file counts as a failure.
    EXPECT_FALSE(fs::exists("OLD.vxf") && !fs::equivalent("OLD.vxf", "Old.VXF"));
}

TEST_F(Dos, SearchMatchesTheExtensionInAnyCaseAndReportsNamesAsOnDisk) {
    // The names probe the matching: e.vxf.bak ends in another extension, x.y.vxf has two dots but
    // the right ending, and .hidden.vxf is left out for its leading dot.
    for (const char* n : {"a.vxf", "B.VXF", "c.Vxf", "d.txt", "e.vxf.bak", "x.y.vxf", ".hidden.vxf"}) make(n, "");
    std::vector<platform::DirEntry> found;
    ASSERT_TRUE(platform::find_files("*.VXF", false, found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"B.VXF", "a.vxf", "c.Vxf", "x.y.vxf"}));
    // With directories asked for, Graphs and the way up are listed whether they match the pattern
    // or not.
    ASSERT_TRUE(platform::find_files("*.vxf", true, found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"../", "B.VXF", "Graphs/", "a.vxf", "c.Vxf", "x.y.vxf"}));
    ASSERT_TRUE(platform::find_files("?.TXT", false, found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"d.txt"}));
    // Finding nothing is a success with an empty list. The names from the search before must be
    // gone.
    ASSERT_TRUE(platform::find_files("*.ANM", false, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(Dos, RecordsRoundTripAndAPartialRecordIsTheEnd) {
    platform::DosFile f;
    ASSERT_TRUE(platform::file_open(f, "rec.dat", platform::FileMode::create, 3));
    EXPECT_TRUE(platform::file_write_record(f, "abc"));
    EXPECT_TRUE(platform::file_write_record(f, "def"));
    EXPECT_TRUE(platform::file_write_block(f, "gh", 2));  // a trailing partial record
    EXPECT_TRUE(platform::file_close(f));
    ASSERT_TRUE(platform::file_open(f, "REC.DAT", platform::FileMode::read, 3));
    // Eight bytes in records of three make two whole records; the last two bytes are not counted.
    EXPECT_EQ(platform::file_record_count(f), 2);
    char record[4] = {};
    EXPECT_FALSE(platform::file_at_end(f));
    EXPECT_TRUE(platform::file_read_record(f, record));
    EXPECT_STREQ(record, "abc");
    EXPECT_TRUE(platform::file_read_record(f, record));
    EXPECT_STREQ(record, "def");
    // Two bytes are still unread, but no whole record is left, and that is what counts as the end.
    EXPECT_TRUE(platform::file_at_end(f));
    EXPECT_FALSE(platform::file_read_record(f, record));
    // Records are numbered from 0, so 1 is the second. Seeking also works after the failed read at
    // the end.
    EXPECT_TRUE(platform::file_seek_record(f, 1));
    EXPECT_TRUE(platform::file_read_record(f, record));
    EXPECT_STREQ(record, "def");
    EXPECT_TRUE(platform::file_close(f));
    EXPECT_FALSE(platform::file_close(f));  // already closed
}

TEST_F(Dos, WritesFailLikeAFullDiskWhenAsked) {
    // Five bytes may be written. The first record takes three and the second would need six in
    // all, so it is refused whole, not cut short.
    platform::dos_fail_writes_after(5);
    platform::DosFile f;
    ASSERT_TRUE(platform::file_open(f, "full.dat", platform::FileMode::create, 3));
    EXPECT_TRUE(platform::file_write_record(f, "abc"));
    EXPECT_FALSE(platform::file_write_record(f, "def"));
    // One byte would still fit into the five, but a disk that was full once stays full.
    EXPECT_FALSE(platform::file_write_block(f, "g", 1));  // stays full
    EXPECT_TRUE(platform::file_close(f));
    EXPECT_EQ(contents("full.dat"), "abc");
}

TEST_F(Dos, AppendAddsAtTheEnd) {
    make("log.txt", "ab");
    platform::DosFile f;
    ASSERT_TRUE(platform::file_open(f, "LOG.TXT", platform::FileMode::append, 1));
    EXPECT_TRUE(platform::file_write_block(f, "cd", 2));
    EXPECT_TRUE(platform::file_close(f));
    EXPECT_EQ(contents("log.txt"), "abcd");
}

TEST_F(Dos, RenameOverAnExistingTargetAndRemove) {
    make("new.tmp", "new");
    make("SAVE.VXF", "old");
    // The target is named in another case than on disk. The old file has to be replaced under its
    // own spelling, with no second one beside it.
    EXPECT_TRUE(platform::file_rename("new.tmp", "save.vxf"));
    EXPECT_EQ(contents("SAVE.VXF"), "new");
    EXPECT_FALSE(fs::exists("new.tmp"));
    EXPECT_TRUE(platform::file_remove("Save.Vxf"));
    EXPECT_FALSE(platform::file_exists("SAVE.VXF"));
    // Removing a file that is no longer there is reported as a failure.
    EXPECT_FALSE(platform::file_remove("SAVE.VXF"));
}

TEST_F(Dos, DirectoriesAndPaths) {
    std::string start = platform::current_directory();
    EXPECT_EQ(fs::path(start), fs::current_path());
    EXPECT_TRUE(platform::change_directory("GRAPHS"));
    EXPECT_EQ(fs::path(platform::current_directory()), scratch / "Graphs");
    // A backslash is accepted as a separator, with or without something after it.
    EXPECT_TRUE(platform::change_directory("..\\"));
    EXPECT_EQ(fs::path(platform::current_directory()), scratch);
    // The drive letter is dropped and the rest is taken relative to the current directory.
    EXPECT_TRUE(platform::change_directory("C:graphs"));
    EXPECT_TRUE(platform::change_directory(".."));
    EXPECT_FALSE(platform::change_directory("no such place"));
    // The failed change has left the current directory as it was.
    EXPECT_EQ(fs::path(platform::current_directory()), scratch);
    // Expanding works on the text alone: the directory a does not exist, yet the . and .. around
    // it are folded.
    EXPECT_EQ(platform::expand_path("Graphs/../a/./b.vxf"), (scratch / "a" / "b.vxf").string());
    // Going up from the root stays at the root, so /x/../../y becomes /y.
    EXPECT_EQ(platform::expand_path("/x/../../y"), "/y");
    // A name without a drive letter belongs to drive 0, the current one, which is also what
    // disk_free is asked about.
    EXPECT_EQ(platform::drive_of("ANIMATE1.ANM"), 0);
    EXPECT_GT(platform::disk_free(0), 0);
}

}  // namespace

namespace {

class DosKinds : public Dos {};

// Only regular files (or links to them) are listed or opened for reading:
// a pipe named like a graph would block a load for good.
TEST_F(DosKinds, OnlyRegularFilesAreListedAndRead) {
    make("PLAIN.VXF", "x");
    ASSERT_EQ(mkfifo("P.VXF", 0600), 0);
    fs::create_symlink("PLAIN.VXF", "LINK.VXF");
    // A link whose target is missing leads to no regular file, so it is not listed either.
    fs::create_symlink("GONE.VXF", "DANGLING.VXF");
    std::vector<platform::DirEntry> found;
    ASSERT_TRUE(platform::find_files("*.VXF", false, found));
    std::vector<std::string> names;
    for (const auto& e : found) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LINK.VXF", "PLAIN.VXF"}));
    platform::DosFile file;
    // Nobody writes to this pipe, so an ordinary open for reading would hang the test; the kind
    // must be known before anything waits.
    EXPECT_FALSE(platform::file_open(file, "P.VXF", platform::FileMode::read, 1));
    EXPECT_EQ(platform::dos_error_text(), "Not a regular file");
    EXPECT_TRUE(platform::file_open(file, "LINK.VXF", platform::FileMode::read, 1));
    platform::file_close(file);
}

TEST_F(DosKinds, ATemporaryBesideIsNewHiddenAndHasTheTargetsMode) {
    make("G.VXF", "old");
    // Read for others but not for the group is a mode that file creation hardly gives by itself,
    // so finding it on the temporary shows that it was taken from the target.
    fs::permissions("G.VXF", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    platform::DosFile file;
    std::string name;
    ASSERT_TRUE(platform::file_create_beside(file, (scratch / "G.VXF").string(), 1, name));
    EXPECT_EQ(fs::path(name).parent_path(), scratch);
    // rfind with position 0 tests for a prefix. The leading dot keeps the temporary out of
    // directory searches while the save is under way.
    EXPECT_EQ(fs::path(name).filename().string().rfind(".G.VXF.", 0), 0u);
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    std::string second;
    platform::DosFile other;
    // The first temporary is still open, so a name derived from the target alone would collide
    // here.
    ASSERT_TRUE(platform::file_create_beside(other, (scratch / "G.VXF").string(), 1, second));
    EXPECT_NE(name, second);
    platform::file_close(file);
    platform::file_close(other);
}

}  // namespace

namespace {

// Saving through a temporary beside the target: what a racer or another
// user can and cannot turn the write towards.
class DosSaving : public Dos {
protected:
    // Makes a symbolic link owned by the user nobody, as that user would.
    static void link_as_other_user(const std::string& to, const std::string& link) {
        // The link must really belong to another user, so ln runs with user and group 65534 and
        // without extra groups. Only root may switch like that, hence the check below.
        const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups ln -s '" + to + "' '" + link + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static bool can_become_other_user() { return geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0; }
    // One whole save: find the real target, create a temporary beside it, write, and commit it
    // into the target's place. The result ok stays false if a step fails, and a failed write skips
    // the commit. The target is returned either way.
    std::string saved_over(const std::string& name, const std::string& bytes, bool& ok) {
        std::string target;
        ok = false;
        if (!platform::save_target(name, target)) return target;
        platform::DosFile file;
        std::string temporary;
        if (!platform::file_create_beside(file, target, 1, temporary)) return target;
        ok = platform::file_write_block(file, bytes.data(), bytes.size()) &&
             platform::file_commit_beside(file, temporary, target);
        return target;
    }
};

// Whatever is put in the temporary's place between its creation and the
// write, the bytes go to the file that was created, and it never takes the
// target's place.
TEST_F(DosSaving, ASwappedTemporaryNeverRedirectsTheWrite) {
    // Three things can happen to the name: it becomes a link to another file, it becomes another
    // regular file, or it vanishes.
    enum class Swap { link_to_victim, other_file, removed };
    for (Swap swap : {Swap::link_to_victim, Swap::other_file, Swap::removed}) {
        make("G.VXF", "old");
        make("VICTIM", "victim");
        platform::DosFile file;
        std::string temporary;
        ASSERT_TRUE(platform::file_create_beside(file, (scratch / "G.VXF").string(), 1, temporary));
        // Removing the name does not end the open file; the handle still refers to the file that
        // was created.
        fs::remove(temporary);
        if (swap == Swap::link_to_victim) fs::create_symlink(scratch / "VICTIM", temporary);
        if (swap == Swap::other_file) make(temporary, "planted");
        // The write goes through the handle, not the name, so it succeeds and reaches neither
        // VICTIM nor the planted file.
        EXPECT_TRUE(platform::file_write_block(file, "new", 3));
        // The commit has to notice that the name no longer leads to the file behind the handle.
        // Renaming by name alone would put the planted file or link in the place of G.VXF.
        EXPECT_FALSE(platform::file_commit_beside(file, temporary, (scratch / "G.VXF").string()));
        EXPECT_EQ(platform::dos_error_text(), "the temporary file was replaced");
        EXPECT_EQ(contents("VICTIM"), "victim") << static_cast<int>(swap);
        EXPECT_EQ(contents("G.VXF"), "old") << static_cast<int>(swap);
        EXPECT_FALSE(fs::is_symlink("G.VXF"));
        // This clears the way for the next round. It removes a link and not what it points to, and
        // does nothing if the name is already gone.
        fs::remove(temporary);
    }
}

TEST_F(DosSaving, ACommittedTemporaryTakesTheTargetsPlace) {
    make("G.VXF", "old");
    bool ok = false;
    const std::string target = saved_over("g.vxf", "new", ok);
    EXPECT_TRUE(ok) << platform::dos_error_text();
    // The name was given as g.vxf; the target comes back as a full path in the spelling on disk.
    EXPECT_EQ(target, (scratch / "G.VXF").string());
    EXPECT_EQ(contents("G.VXF"), "new");
    // The two entries are G.VXF and the directory Graphs from the fixture.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()), 2) << "no temporary left";
}

// In a folder that others may write to, only the user's own links (or the
// folder owner's) are followed; elsewhere every link is.
TEST_F(DosSaving, LinksOfAnotherUserInASharedFolderAreNotFollowed) {
    // Without root or setpriv the links cannot be made. A developer's machine skips the test, but
    // on CI a skip would hide that the rule is no longer tested.
    if (!can_become_other_user()) {
        if (std::getenv("CI") != nullptr) FAIL() << "CI must be able to act as another user";
        GTEST_SKIP() << "cannot act as another user here";
    }
    struct Case {
        const char* what;
        fs::perms folder;
        bool other_users_link;
        bool followed;
    };
    const fs::perms shared = fs::perms::all | fs::perms::sticky_bit;
    const fs::perms writable_by_all = fs::perms::all;
    const fs::perms private_folder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;
    const Case cases[] = {
        {"another user's link, sticky folder", shared, true, false},
        {"another user's link, folder writable by all", writable_by_all, true, false},
        {"the user's own link, sticky folder", shared, false, true},
        {"another user's link, a folder only its owner writes", private_folder, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch / "box");
        fs::create_directory(scratch / "box");
        // The folder is first opened to all so that the other user can create the link in it, and
        // gets the mode of the case afterwards. Setting the mode separately also avoids the umask.
        fs::permissions(scratch / "box", fs::perms::all | fs::perms::sticky_bit);
        // Written anew in each round, because a followed link has changed the contents to new.
        make("MINE.VXF", "mine");
        const std::string link = (scratch / "box" / "G.VXF").string();
        if (c.other_users_link) link_as_other_user((scratch / "MINE.VXF").string(), link);
        else fs::create_symlink(scratch / "MINE.VXF", link);
        fs::permissions(scratch / "box", c.folder);
        bool ok = false;
        saved_over(link, "new", ok);
        EXPECT_EQ(ok, c.followed);
        EXPECT_EQ(contents("MINE.VXF"), c.followed ? "new" : "mine");
        // A followed save replaces the file the link points to, so the link stays a link whether
        // or not it was followed.
        EXPECT_TRUE(fs::is_symlink(link)) << "the link itself stays";
        if (!c.followed) {
            EXPECT_EQ(platform::dos_error_text(), "link owned by another user");
        }
        platform::DosFile file;
        // Opening for append obeys the same rule as saving. Nothing is written through it, so the
        // contents checked below must not change.
        EXPECT_EQ(platform::file_open(file, link, platform::FileMode::append, 1), c.followed);
        if (c.followed) platform::file_close(file);
        EXPECT_EQ(contents("MINE.VXF"), c.followed ? "new" : "mine");
    }
}

// A save in a folder removes the temporaries that killed saves left there
// (their process gone), and only those.
TEST_F(DosSaving, TemporariesOfGoneProcessesAreRemovedByTheNextSave) {
    const pid_t gone = fork();
    // _exit ends the child at once, without running the exit handlers and buffers it inherited
    // from the test program.
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // The child has to be waited for. Until then it remains as a zombie, and its process number
    // would still count as taken.
    waitpid(gone, nullptr, 0);
    // The name has the form of a temporary: a dot, the target's name, then the process number
    // between tildes and six characters.
    const std::string stale = ".OLD.VXF.~" + std::to_string(gone) + "~a1B2c3";
    const std::string alive = ".OLD.VXF.~1~a1B2c3";  // init never goes
    const std::string users = ".notes.~" + std::to_string(gone) + "~";  // not of the program's form
    for (const std::string& name : {stale, alive, users}) make(name, "x");
    // A directory with a matching name is not a temporary file and has to stay.
    fs::create_directory(".SUB.~" + std::to_string(gone) + "~abcdef");
    bool ok = false;
    saved_over("G.VXF", "new", ok);
    ASSERT_TRUE(ok);
    // The leftover belonged to OLD.VXF while G.VXF was being saved, so the clearing covers the
    // folder and not just the file at hand.
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(users));
    EXPECT_TRUE(fs::exists(".SUB.~" + std::to_string(gone) + "~abcdef"));
}

}  // namespace
