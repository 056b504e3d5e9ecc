// Files that are not plain files where the game reads its assets: a FIFO, a
// device, a folder or an oversized file is reported by file, never waited on.
#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {
namespace fs = std::filesystem;
using engine::ReadStatus;

class AssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir_ is set only
        // after the call.
        std::string tmpl = (fs::temp_directory_path() / "tailwag-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::Log::setEcho(false);
        // The sink holds `this`, so TearDown has to remove it before the fixture goes. Lines are
        // copied because a string_view does not own its text.
        sink_ = engine::Log::addSink([this](engine::LogLevel, std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::removeSink(sink_);
        engine::Log::setEcho(true);
        // The resource root and the runtime are shared by the whole process; left set, they would
        // point later tests at the deleted folder.
        engine::Resources::setRoot({});
        engine::Runtime::get().reset();
        std::error_code ec;
        // With an error_code, a failed cleanup does not throw.
        fs::remove_all(dir_, ec);
    }
    // Matches any part of a line, so a test need not know what the logger puts around the message.
    bool logged(std::string_view part) const {
        for (auto& l : logged_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    void write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before a test reads the file.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void fifo(const fs::path& p) {
        fs::create_directories(p.parent_path());
        // Nothing ever opens the writing end, so a plain blocking open for reading would hang the
        // test. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p;
    }

    fs::path dir_;
    int sink_ = 0;
    std::vector<std::string> logged_;
};

TEST_F(AssetFiles, OnlyARegularFileWithinTheCapIsRead) {
    write(dir_ / "plain.json", "[1]");
    write(dir_ / "big.json", std::string(2000, ' '));
    fifo(dir_ / "fifo.json");
    fs::create_directories(dir_ / "folder.json");
    struct Case {
        fs::path path;
        ReadStatus status;
        const char* reason;
    };
    // A path below a plain file counts as missing, like an absent name, and gives no reason.
    // /dev/zero has no end, so reading it until the end would never finish.
    const std::vector<Case> cases = {
        {dir_ / "plain.json", ReadStatus::Ok, ""},
        {dir_ / "missing.json", ReadStatus::Missing, ""},
        {dir_ / "plain.json" / "below", ReadStatus::Missing, ""},
        {dir_ / "fifo.json", ReadStatus::Unusable, "it is not a regular file"},
        {dir_ / "folder.json", ReadStatus::Unusable, "it is not a regular file"},
        {"/dev/zero", ReadStatus::Unusable, "it is not a regular file"},
        {dir_ / "big.json", ReadStatus::Unusable, "it is larger than 1000 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // The cap is 1000 bytes: the 2000 spaces of big.json exceed it, the three bytes of
        // plain.json do not.
        const engine::FileRead r = engine::readSmallFile(c.path, 1000);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.bytes, c.status == ReadStatus::Ok ? "[1]" : "");
    }
}

TEST_F(AssetFiles, AFifoAsATextTableOrASceneIsReportedByFile) {
    fifo(dir_ / "text" / "LevelScenes.json");
    write(dir_ / "text" / "Achievements.json", "[]");
    engine::Resources::setRoot(dir_);
    EXPECT_FALSE(engine::Resources::loadText("LevelScenes"));
    EXPECT_TRUE(logged((dir_ / "text" / "LevelScenes.json").string() + ": cannot be read: it is not a regular file"));
    // One unusable table leaves the others under the same root readable.
    EXPECT_EQ(engine::Resources::loadText("Achievements"), "[]");

    write(dir_ / "scenes" / "A.json", R"({"name": "A"})");
    fifo(dir_ / "scenes" / "B.json");
    // The call reports failure because of B, yet A must be registered all the same: one bad scene
    // does not discard the good ones.
    EXPECT_FALSE(engine::Runtime::get().loadSceneDescriptions((dir_ / "scenes").string()));
    EXPECT_TRUE(logged((dir_ / "scenes" / "B.json").string() + ": cannot be read: it is not a regular file"));
    EXPECT_TRUE(engine::Runtime::get().hasScene("A"));
}

}  // namespace
