/*
 * Clears the toolkit's shared state before and after each test, so that one test's packages,
 * bindings and root children do not reach the next. The base set-up cleans first, then sets the
 * root and starts collecting error lines. Derived fixtures must call it before they switch to the
 * test data, as it resets the root folder.
 */
#pragma once
// Shared set-up of the package and binding tests: no packages, an empty
// registry and a fresh root per test, and the error log captured.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "BindDemo/BindDemoBinder.h"
#include "engine/log.h"
#include "ui/loader.h"
#include "ui/package.h"
#include "ui/registry.h"
#include "ui/root.h"

namespace pkgtest {

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        clean();
        ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed. Only lines of level Error are kept.
        sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::removeSink(sink_);
        clean();
    }

    static void clean() {
        ui::root().reset();
        ui::Packages::reset();
        ui::ItemRegistry::clear();
        ui::Loader::setContentFactory(nullptr);
        ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
    }

    static void useTestPackages() { ui::Packages::setAssetsRoot(TAILWAG_TEST_DATA_DIR); }

    const std::vector<std::string>& errors() const { return errors_; }
    // Matches any part of a line, so tests need not know the full wording.
    bool logged(std::string_view part) const {
        for (auto& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    std::string allErrors() const {
        std::string s;
        for (auto& e : errors_) s += e + "\n";
        return s;
    }

private:
    int sink_ = 0;
    std::vector<std::string> errors_;
};

// The small demo package added and bound.
class BindDemoTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        useTestPackages();
        ASSERT_NE(ui::Packages::add("BindDemo"), nullptr) << allErrors();
        BindDemo::BindDemoBinder::BindAll();
    }
};

}  // namespace pkgtest
