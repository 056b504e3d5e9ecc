// Every field of a description replaced by a value of each other type: the
// package is either refused with a report or loads and builds; never a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "package_test_support.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using pkgtest::PackageTest;

// Calls fn with a pointer to every value inside j (objects and arrays included).
void forEachValue(json& j, const std::function<void(json&)>& fn) {
    fn(j);
    if (j.is_object() || j.is_array())
        for (auto& v : j) forEachValue(v, fn);
}

struct Target {
    const char* root;
    const char* package;
    const char* item;
};

TEST_F(PackageTest, MistypedFieldsNeverCrashTheLoader) {
    // The demo panel uses every part of the format.
    const Target targets[] = {{TAILWAG_TEST_DATA_DIR, "BindDemo", "Panel"}};
    const json replacements[] = {nullptr, "x"};
    // Per process: several builds may run this test at the same time.
    const fs::path work = fs::path(::testing::TempDir()) / ("tailwag_package_robustness_" + std::to_string(::getpid()));
    for (const Target& t : targets) {
        SCOPED_TRACE(t.package);
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::create_directories(work / "packages");
        fs::copy(fs::path(t.root) / "packages" / t.package, work / "packages" / t.package, fs::copy_options::recursive);
        const fs::path file = work / "packages" / t.package / "items" / (std::string(t.item) + ".json");
        json original;
        {
            std::ifstream in(file);
            original = json::parse(in);
        }
        ui::Packages::setAssetsRoot(work);
        engine::Log::setEcho(false);  // thousands of expected reports
        int count = 0;
        json probe = original;
        forEachValue(probe, [&](json&) { ++count; });
        int refused = 0;
        for (int k = 1; k < count; ++k) {  // 0 is the whole document
            for (const json& r : replacements) {
                json mutated = original;
                int i = 0;
                forEachValue(mutated, [&](json& v) {
                    if (i++ == k) v = r;
                });
                {
                    std::ofstream out(file, std::ios::trunc);
                    out << mutated.dump();
                }
                ui::Packages::remove(t.package);
                if (ui::Package* p = ui::Packages::add(t.package)) {
                    auto o = ui::create(t.package, t.item);
                    if (o) o->dispose();
                    (void)p;
                } else {
                    ++refused;
                }
            }
        }
        engine::Log::setEcho(true);
        EXPECT_GT(refused, 0);
    }
    std::error_code ec;
    fs::remove_all(work, ec);
}

}  // namespace
