#pragma once
// The game store's anti-addiction service. The local stand-in checks its
// configuration and the player id and answers with a result code a short
// while later, on the main thread, as the real service does.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace services {

struct AntiAddictionConfig {
    std::string clientId;
    bool storeLoginEnabled = false;
    bool accountSwitchButtonEnabled = false;
};

class AntiAddictionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AntiAddiction {
public:
    using ResultFn = std::function<void(int code, const std::string& message)>;
    virtual ~AntiAddiction() = default;
    virtual void init(const AntiAddictionConfig& config, ResultFn onResult) = 0;
    virtual void startup(const std::string& userId) = 0;
    virtual void enterGame() = 0;
    virtual void exit() = 0;
    virtual std::string logPrefix() const = 0;
};

// Answers `resultCode` (setting "antiAddictionResult", default 500) after
// `delayMs` of real time; with setting "antiAddictionFailStart" = "1" it
// fails at start.
class LocalAntiAddiction : public AntiAddiction {
public:
    void init(const AntiAddictionConfig& config, ResultFn onResult) override;
    void startup(const std::string& userId) override;
    void enterGame() override;
    void exit() override;
    std::string logPrefix() const override { return "[anti-addiction] "; }
    static bool validClientId(const std::string& id);

private:
    ResultFn onResult_;
    bool initialised_ = false;
};

// A scripted double: records calls and reports on demand.
class FakeAntiAddiction : public AntiAddiction {
public:
    void init(const AntiAddictionConfig& config, ResultFn onResult) override;
    void startup(const std::string& userId) override;
    void enterGame() override { calls.push_back("enterGame"); }
    void exit() override { calls.push_back("exit"); }
    std::string logPrefix() const override { return "[anti-addiction] "; }
    void report(int code, const std::string& message = "") {
        if (onResult) onResult(code, message);
    }
    bool throwOnInit = false;
    std::vector<std::string> calls;
    AntiAddictionConfig config;
    ResultFn onResult;
};

AntiAddiction& antiAddiction();
void setAntiAddiction(std::shared_ptr<AntiAddiction> a);

}  // namespace services
