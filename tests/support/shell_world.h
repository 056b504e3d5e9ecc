#pragma once
// A fresh engine for shell and level tests (the game's own start-up with a
// memory store and simulated clocks), the shell's component types and the
// small tables under tests/data/shell.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "shell/boot.h"
#include "shell/language.h"
#include "startup/startup.h"
#include "ui/package.h"
#include "ui/root.h"

namespace shelltest {

inline std::filesystem::path fixtureAssets() { return std::filesystem::path(TAILWAG_TEST_DATA_DIR) / "shell"; }

class World {
public:
    explicit World(const std::filesystem::path& assets = fixtureAssets()) {
        clock_ = std::make_shared<engine::ManualClock>();
        startup::Options start;
        start.realClock = clock_;
        startup::startEngine(std::move(start));
        ui::Packages::reset();
        engine::Resources::setRoot(assets);
        ui::Packages::setAssetsRoot(assets);
        engine::Log::setEcho(false);
        engine::Log::clearHistory();
        engine::App::setSystemLanguage(engine::SystemLanguage::Unknown);
        Language::resetInstance();
        shell::registerShellComponents();
    }
    ~World() {
        startup::stopEngine();
        Language::resetInstance();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One 1/60 s frame on both clocks.
    void frame() {
        engine::Runtime::get().frame(kFrame);
        clock_->advance(kFrame);
    }
    // One frame of another length (a slow frame in the window).
    void frame(double dt) {
        engine::Runtime::get().frame(dt);
        clock_->advance(dt);
    }
    void frames(long n) {
        for (long i = 0; i < n; ++i) frame();
    }
    void seconds(double s) { frames(static_cast<long>(s * 60 + 0.5)); }

    // Adds a scene from its description and loads it at once.
    void load(const nlohmann::json& scene) {
        auto& rt = engine::Runtime::get();
        ASSERT_TRUE(rt.addSceneDescription(scene, "test"));
        ASSERT_TRUE(rt.loadSceneNow(scene["name"].get<std::string>()));
    }
    // A scene named `name` holding one object per component type.
    static nlohmann::json scene(const std::string& name, std::initializer_list<std::string> types) {
        nlohmann::json objects = nlohmann::json::array();
        for (auto& t : types) objects.push_back({{"name", t}, {"components", {{{"type", t}}}}});
        return {{"name", name}, {"objects", objects}};
    }

    static bool logged(const std::string& part) {
        for (auto& l : engine::Log::history())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    static constexpr double kFrame = 1.0 / 60.0;

private:
    std::shared_ptr<engine::ManualClock> clock_;
};

}  // namespace shelltest
