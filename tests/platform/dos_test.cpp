// DOS services on a scratch directory: names in any case, the directory
// search, records and blocks, the full-disk hook, rename and remove, paths.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

#if defined(LAYERPLOT_REAL48)
constexpr const char* REAL_NAME = "48";
#else
constexpr const char* REAL_NAME = "87";
#endif

class Dos : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        // One directory per test and Real: the test binaries run side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" / (std::string("dos_") + REAL_NAME + "_" + info->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch / "Graphs");
        fs::current_path(scratch);
        platform::dos_unit_reset();
    }
    void TearDown() override {
        platform::dos_unit_reset();
        fs::current_path(home);
        fs::remove_all(scratch);
    }
    static void make(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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
        char buffer[8] = {};
        EXPECT_EQ(platform::file_read_block(f, buffer, sizeof buffer), 3u);
        EXPECT_STREQ(buffer, "abc");
        EXPECT_TRUE(platform::file_close(f));
    }
    EXPECT_EQ(platform::resolve_name("graphs/../graph.vxf"), "Graphs/../GRAPH.VXF");
    platform::DosFile missing;
    EXPECT_FALSE(platform::file_open(missing, "nothing.vxf", platform::FileMode::read, 1));
    EXPECT_FALSE(platform::dos_error_text().empty());
}

TEST_F(Dos, CreateReplacesTheFileOfThatNameInAnyCase) {
    make("Old.VXF", "old contents");
    platform::DosFile f;
    ASSERT_TRUE(platform::file_open(f, "OLD.vxf", platform::FileMode::create, 4));
    EXPECT_TRUE(platform::file_write_record(f, "new!"));
    EXPECT_TRUE(platform::file_close(f));
    EXPECT_EQ(contents("Old.VXF"), "new!");
    EXPECT_FALSE(fs::exists("OLD.vxf") && !fs::equivalent("OLD.vxf", "Old.VXF"));
}

TEST_F(Dos, SearchMatchesTheExtensionInAnyCaseAndReportsNamesAsOnDisk) {
    for (const char* n : {"a.vxf", "B.VXF", "c.Vxf", "d.txt", "e.vxf.bak", "x.y.vxf", ".hidden.vxf"}) make(n, "");
    std::vector<platform::DirEntry> found;
    ASSERT_TRUE(platform::find_files("*.VXF", false, found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"B.VXF", "a.vxf", "c.Vxf", "x.y.vxf"}));
    ASSERT_TRUE(platform::find_files("*.vxf", true, found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"../", "B.VXF", "Graphs/", "a.vxf", "c.Vxf", "x.y.vxf"}));
    ASSERT_TRUE(platform::find_files("?.TXT", false, found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"d.txt"}));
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
    EXPECT_EQ(platform::file_record_count(f), 2);
    char record[4] = {};
    EXPECT_FALSE(platform::file_at_end(f));
    EXPECT_TRUE(platform::file_read_record(f, record));
    EXPECT_STREQ(record, "abc");
    EXPECT_TRUE(platform::file_read_record(f, record));
    EXPECT_STREQ(record, "def");
    EXPECT_TRUE(platform::file_at_end(f));
    EXPECT_FALSE(platform::file_read_record(f, record));
    EXPECT_TRUE(platform::file_seek_record(f, 1));
    EXPECT_TRUE(platform::file_read_record(f, record));
    EXPECT_STREQ(record, "def");
    EXPECT_TRUE(platform::file_close(f));
    EXPECT_FALSE(platform::file_close(f));  // already closed
}

TEST_F(Dos, WritesFailLikeAFullDiskWhenAsked) {
    platform::dos_fail_writes_after(5);
    platform::DosFile f;
    ASSERT_TRUE(platform::file_open(f, "full.dat", platform::FileMode::create, 3));
    EXPECT_TRUE(platform::file_write_record(f, "abc"));
    EXPECT_FALSE(platform::file_write_record(f, "def"));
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
    EXPECT_TRUE(platform::file_rename("new.tmp", "save.vxf"));
    EXPECT_EQ(contents("SAVE.VXF"), "new");
    EXPECT_FALSE(fs::exists("new.tmp"));
    EXPECT_TRUE(platform::file_remove("Save.Vxf"));
    EXPECT_FALSE(platform::file_exists("SAVE.VXF"));
    EXPECT_FALSE(platform::file_remove("SAVE.VXF"));
}

TEST_F(Dos, DirectoriesAndPaths) {
    std::string start = platform::current_directory();
    EXPECT_EQ(fs::path(start), fs::current_path());
    EXPECT_TRUE(platform::change_directory("GRAPHS"));
    EXPECT_EQ(fs::path(platform::current_directory()), scratch / "Graphs");
    EXPECT_TRUE(platform::change_directory("..\\"));
    EXPECT_EQ(fs::path(platform::current_directory()), scratch);
    EXPECT_TRUE(platform::change_directory("C:graphs"));
    EXPECT_TRUE(platform::change_directory(".."));
    EXPECT_FALSE(platform::change_directory("no such place"));
    EXPECT_EQ(fs::path(platform::current_directory()), scratch);
    EXPECT_EQ(platform::expand_path("Graphs/../a/./b.vxf"), (scratch / "a" / "b.vxf").string());
    EXPECT_EQ(platform::expand_path("/x/../../y"), "/y");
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
    fs::create_symlink("GONE.VXF", "DANGLING.VXF");
    std::vector<platform::DirEntry> found;
    ASSERT_TRUE(platform::find_files("*.VXF", false, found));
    std::vector<std::string> names;
    for (const auto& e : found) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LINK.VXF", "PLAIN.VXF"}));
    platform::DosFile file;
    EXPECT_FALSE(platform::file_open(file, "P.VXF", platform::FileMode::read, 1));
    EXPECT_EQ(platform::dos_error_text(), "Not a regular file");
    EXPECT_TRUE(platform::file_open(file, "LINK.VXF", platform::FileMode::read, 1));
    platform::file_close(file);
}

TEST_F(DosKinds, ATemporaryBesideIsNewHiddenAndHasTheTargetsMode) {
    make("G.VXF", "old");
    fs::permissions("G.VXF", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    platform::DosFile file;
    std::string name;
    ASSERT_TRUE(platform::file_create_beside(file, (scratch / "G.VXF").string(), 1, name));
    EXPECT_EQ(fs::path(name).parent_path(), scratch);
    EXPECT_EQ(fs::path(name).filename().string().rfind(".G.VXF.", 0), 0u);
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    std::string second;
    platform::DosFile other;
    ASSERT_TRUE(platform::file_create_beside(other, (scratch / "G.VXF").string(), 1, second));
    EXPECT_NE(name, second);
    platform::file_close(file);
    platform::file_close(other);
}

}  // namespace
