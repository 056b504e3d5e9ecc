// Package files that are not plain files (a FIFO among the items or as a
// template's table), and a template's table outside the assets folder: each is
// reported by file and the package refused, without waiting on the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "package_test_support.h"

namespace {

namespace fs = std::filesystem;
using pkgtest::PackageTest;

// Points a template at another table by replacing text, without parsing the file. The spacing of
// the entry must match exactly, and the new value goes in unescaped, so it must not hold quotes or
// backslashes.
void setTable(const fs::path& templateFile, const std::string& table) {
    std::string text;
    {
        // The inner block closes the input before the same file is truncated and written below.
        std::ifstream in(templateFile, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string from = R"("table": "levels.json")";
    const auto at = text.find(from);
    // A failed ASSERT leaves only this function; the caller carries on.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"table\": \"" + table + "\"");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the package is loaded.
    std::ofstream(templateFile, std::ios::binary | std::ios::trunc) << text;
}

struct FileCase {
    const char* name;
    // Spoils a fresh copy of the package in one way; it is given the package folder.
    std::function<void(const fs::path& package)> make;
    const char* reported;  // the part after the package folder
};

TEST_F(PackageTest, FilesThatAreNotPlainOrLieOutsideTheAssetsAreReportedByFile) {
    const std::vector<FileCase> cases = {
        {"a FIFO among the items",
         [](const fs::path& pkg) { ASSERT_EQ(::mkfifo((pkg / "items" / "Stuck.json").c_str(), 0600), 0); },
         "/items/Stuck.json: item 'Stuck': cannot be read: it is not a regular file"},
        {"a FIFO as the table",
         [](const fs::path& pkg) {
             // mkfifo() fails if the name exists, so the real table has to go first. Opening a
             // FIFO for reading waits for a writer, and there is none here, so the loader must
             // check the kind of file before it opens it.
             fs::remove(pkg / "levels.json");
             ASSERT_EQ(::mkfifo((pkg / "levels.json").c_str(), 0600), 0);
         },
         "/levels.json: template 'LevelView': cannot be read: it is not a regular file"},
        {"a device as the table", [](const fs::path& pkg) { setTable(pkg / "templates" / "LevelView.json", "/dev/zero"); },
         "/templates/LevelView.json: template 'LevelView': instances.table: '/dev/zero' is not a file inside the assets folder"},
        {"a table above the assets",
         [](const fs::path& pkg) { setTable(pkg / "templates" / "LevelView.json", "../../../levels.json"); },
         "instances.table: '../../../levels.json' is not a file inside the assets folder"},
        {"a link out of the assets as the table",
         [](const fs::path& pkg) {
             // The link's name lies inside the package and only its target is outside, so the path
             // has to be resolved through links before it is judged.
             fs::remove(pkg / "levels.json");
             fs::create_symlink("/etc/passwd", pkg / "levels.json");
         },
         "instances.table: 'levels.json' is not a file inside the assets folder"},
    };
    // Per process: several builds may run this test at the same time.
    const fs::path work = fs::path(::testing::TempDir()) / ("tailwag_package_files_" + std::to_string(::getpid()));
    // Each case starts from a new copy, so the damage done by one cannot cause the report expected
    // by the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(work, ec);
        // The recursive copy creates the LevelDemo folder itself but not the folders above it.
        fs::create_directories(work / "packages");
        const fs::path pkg = work / "packages" / "LevelDemo";
        fs::copy(fs::path(TAILWAG_TEST_DATA_DIR) / "packages" / "LevelDemo", pkg, fs::copy_options::recursive);
        c.make(pkg);
        // Clears what the last case left in the package registry before the root is set and the
        // package added again.
        ui::Packages::reset();
        ui::Packages::setAssetsRoot(work);
        EXPECT_EQ(ui::Packages::add("LevelDemo"), nullptr);
        EXPECT_TRUE(logged(c.reported)) << allErrors();
    }
    // A table elsewhere in the assets folder is the assets' own.
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "packages" / "text");
    const fs::path pkg = work / "packages" / "LevelDemo";
    fs::copy(fs::path(TAILWAG_TEST_DATA_DIR) / "packages" / "LevelDemo", pkg, fs::copy_options::recursive);
    // Moves the table out of the package but keeps it under the assets root. The new path is taken
    // from the package folder: up to packages, then into text.
    fs::rename(pkg / "levels.json", work / "packages" / "text" / "levels.json");
    setTable(pkg / "templates" / "LevelView.json", "../text/levels.json");
    ui::Packages::reset();
    ui::Packages::setAssetsRoot(work);
    EXPECT_NE(ui::Packages::add("LevelDemo"), nullptr) << allErrors();
    // The error_code form does not throw, so a failed clean-up does not fail the test.
    fs::remove_all(work, ec);
}

}  // namespace
