// The system's link opener is started and left to run: a slow opener, or one
// that stays until the browser closes, never holds up the game.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "engine/app.h"

namespace fs = std::filesystem;

namespace {

TEST(UrlOpener, TheOpenerIsStartedAndNotWaitedFor) {
    const fs::path dir = fs::temp_directory_path() / ("tailwag-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path fifo = dir / "go";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // An opener that stays until the test lets it go, then records its argument.
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nread line < '" << fifo.string() << "'\nprintf '%s' \"$1\" > '" << (dir / "opened").string()
               << ".tmp'\nmv '" << (dir / "opened").string() << ".tmp' '" << (dir / "opened").string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    engine::App::setUrlOpener(nullptr);

    auto opened = std::async(std::launch::async, [] { return engine::App::openUrl("https://example.org/a b"); });
    // The opener is still waiting for us: a call that waited for it would never come back.
    const bool returned = opened.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "openUrl waited for the opener";
    { std::ofstream(fifo) << "go\n"; }
    if (returned) EXPECT_TRUE(opened.get());
    else opened.get();
    for (int i = 0; i < 2000 && !fs::exists(dir / "opened"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "opened");
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "https://example.org/a b");
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
}

}  // namespace
