#pragma once
// The mobile analytics service. Off the phone platforms the local stand-in
// writes each report to the log; the app key is never logged.
#include <memory>
#include <string>
#include <vector>

namespace services {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void start(const std::string& appKey, const std::string& channel) = 0;
    virtual void setLogEnabled(bool on) = 0;
    virtual void levelStart(const std::string& level) = 0;
    virtual void levelFinish(const std::string& level) = 0;
    virtual void levelFail(const std::string& level) = 0;
    virtual void event(const std::string& key) = 0;
};

class LocalAnalytics : public Analytics {
public:
    void start(const std::string& appKey, const std::string& channel) override;
    void setLogEnabled(bool on) override;
    void levelStart(const std::string& level) override;
    void levelFinish(const std::string& level) override;
    void levelFail(const std::string& level) override;
    void event(const std::string& key) override;
    int starts() const { return starts_; }

private:
    int starts_ = 0;
    bool log_ = false;
};

// Records every call as one line ("start Android", "levelStart 3", ...), for tests.
class RecordingAnalytics : public Analytics {
public:
    void start(const std::string& appKey, const std::string& channel) override;
    void setLogEnabled(bool on) override { calls.push_back(on ? "log on" : "log off"); }
    void levelStart(const std::string& level) override { calls.push_back("levelStart " + level); }
    void levelFinish(const std::string& level) override { calls.push_back("levelFinish " + level); }
    void levelFail(const std::string& level) override { calls.push_back("levelFail " + level); }
    void event(const std::string& key) override { calls.push_back("event " + key); }
    std::vector<std::string> calls;
    std::string lastAppKey;
};

Analytics& analytics();
void setAnalytics(std::shared_ptr<Analytics> a);

}  // namespace services
