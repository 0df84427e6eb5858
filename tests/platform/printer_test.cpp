// The printer device: opened for appending at the first print, named by
// LAYERPLOT_PRINTER; a device that cannot be opened fails the print.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/host.h"
#include "support/scoped_env.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch_file(const char* name) {
#if defined(LAYERPLOT_REAL48)
    return fs::path(LAYERPLOT_BINARY_DIR) / (std::string("printer48_") + name);
#else
    return fs::path(LAYERPLOT_BINARY_DIR) / (std::string("printer87_") + name);
#endif
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Printer, OpensAtTheFirstPrintAndAppends) {
    fs::path device = scratch_file("lpt1.prn");
    std::ofstream(device, std::ios::binary) << "earlier job|";
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", device.string().c_str());
    platform::printer_unit_reset();
    EXPECT_EQ(contents(device), "earlier job|");
    EXPECT_TRUE(platform::printer_write(std::string("\x1b" "E", 2)));
    const char raw[] = {0, 26, 13, 10};  // bytes go out unchanged
    EXPECT_TRUE(platform::printer_write(raw, sizeof raw));
    EXPECT_TRUE(platform::printer_flush());
    EXPECT_EQ(contents(device), std::string("earlier job|\x1b" "E") + std::string(raw, sizeof raw));
    platform::printer_unit_reset();
    fs::remove(device);
}

// A relative LAYERPLOT_PRINTER, like LPT1.PRN, is taken in the start-up
// directory, not in the directory a Load.. or Save.. made current.
TEST(Printer, ARelativeNameIsInTheStartUpDirectory) {
    const fs::path elsewhere = scratch_file("elsewhere");
    fs::create_directories(elsewhere);
    const std::string name = scratch_file("relative.prn").filename().string();
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", name.c_str());
    platform::printer_unit_reset();
    ASSERT_TRUE(platform::change_directory(elsewhere.string()));
    EXPECT_TRUE(platform::printer_write(std::string("job")));
    EXPECT_TRUE(platform::printer_flush());
    platform::printer_unit_reset();
    ASSERT_TRUE(platform::change_directory(platform::start_directory()));
    const fs::path in_start = fs::path(platform::start_directory()) / name;
    EXPECT_EQ(contents(in_start), "job");
    EXPECT_FALSE(fs::exists(elsewhere / name));
    fs::remove(in_start);
    fs::remove_all(elsewhere);
}

TEST(Printer, DeviceThatCannotBeOpenedFailsThePrint) {
    fs::path device = scratch_file("no_such_dir") / "lpt1.prn";
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", device.string().c_str());
    platform::printer_unit_reset();
    EXPECT_FALSE(platform::printer_write(std::string("\x1b" "@")));
    EXPECT_FALSE(platform::printer_flush());
    platform::printer_unit_reset();
}

}  // namespace

namespace {

// A pipe nobody reads (a printer that never answers): opening it and writing
// to it give up after the deadline, and the next job opens it again.
TEST(Printer, APipeThatNobodyReadsFailsWithinTheDeadline) {
    fs::path device = scratch_file("fifo");
    fs::remove(device);
    ASSERT_EQ(mkfifo(device.c_str(), 0600), 0);
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", device.string().c_str());
    platform::printer_unit_reset();
    platform::printer_set_deadline_ms(200);
    platform::printer_begin_job();
    EXPECT_FALSE(platform::printer_write(std::string("\x1b" "@")));
    platform::printer_end_job(true);

    // A reader that opens the pipe but takes nothing: the writes fill the
    // pipe and then wait no longer than the deadline.
    const int reader = open(device.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform::printer_begin_job();
    const std::string band(256 * 1024, 'x');
    EXPECT_TRUE(platform::printer_write(std::string("\x1b" "@")));
    const bool sent = platform::printer_write(band) && platform::printer_flush();
    EXPECT_FALSE(sent);
    platform::printer_end_job(true);
    char first[2] = {};
    EXPECT_EQ(read(reader, first, 2), 2);
    EXPECT_EQ(std::string(first, 2), "\x1b@") << "what the pipe took went out in order";
    close(reader);
    platform::printer_unit_reset();
    fs::remove(device);
}

// A failed job leaves the printer file as it was before the job; a job
// that succeeds is kept.
TEST(Printer, AFailedJobIsCutOffThePrinterFile) {
    fs::path device = scratch_file("cut.prn");
    std::ofstream(device, std::ios::binary) << "earlier job|";
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", device.string().c_str());
    for (const bool opened_before : {false, true}) {
        platform::printer_unit_reset();
        if (opened_before) {
            ASSERT_TRUE(platform::printer_write("", 0));
        }
        platform::printer_begin_job();
        platform::printer_fail_writes_after(5);
        EXPECT_TRUE(platform::printer_write(std::string("good")));
        EXPECT_TRUE(platform::printer_flush());
        EXPECT_FALSE(platform::printer_write(std::string("lost")));
        platform::printer_end_job(true);
        EXPECT_EQ(contents(device), "earlier job|") << opened_before;
    }
    platform::printer_unit_reset();
    platform::printer_begin_job();
    EXPECT_TRUE(platform::printer_write(std::string("kept")));
    EXPECT_TRUE(platform::printer_flush());
    platform::printer_end_job(false);
    EXPECT_EQ(contents(device), "earlier job|kept");
    platform::printer_unit_reset();
    fs::remove(device);
}

}  // namespace

namespace {

// The printer is reached through symbolic links as a save is: another
// user's link in a folder others may write to is not followed.
TEST(Printer, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) {
        if (std::getenv("CI") != nullptr) FAIL() << "CI must be able to act as another user";
        GTEST_SKIP() << "cannot act as another user here";
    }
    const fs::path shared = scratch_file("shared");
    const fs::path target = scratch_file("target.prn");
    fs::remove_all(shared);
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    std::ofstream(target, std::ios::binary) << "mine";
    const std::string plant = "setpriv --reuid=65534 --regid=65534 --clear-groups ln -s '" + target.string() +
                              "' '" + (shared / "LPT1.PRN").string() + "'";
    ASSERT_EQ(std::system(plant.c_str()), 0);
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", (shared / "LPT1.PRN").c_str());
    platform::printer_unit_reset();
    EXPECT_FALSE(platform::printer_write(std::string("\x1b" "E")));
    EXPECT_FALSE(platform::printer_flush());
    EXPECT_EQ(contents(target), "mine");
    EXPECT_TRUE(fs::is_symlink(shared / "LPT1.PRN"));
    platform::printer_unit_reset();
    fs::remove_all(shared);
    fs::remove(target);
}

}  // namespace
