/*
 * Keeps one process-wide analytics backend that callers reach through analytics(). It begins as
 * the local one, which only writes to the log, and setAnalytics swaps it for another.
 */
#include "services/analytics.h"

#include "engine/log.h"

namespace services {

void LocalAnalytics::start(const std::string& appKey, const std::string& channel) {
    ++starts_;
    // Logs only whether the key is missing, not the key itself.
    engine::Log::info("analytics: started on channel " + channel + (appKey.empty() ? " (no app key set)" : ""));
}
void LocalAnalytics::setLogEnabled(bool on) { log_ = on; }
void LocalAnalytics::levelStart(const std::string& level) { engine::Log::info("analytics: level start " + level); }
void LocalAnalytics::levelFinish(const std::string& level) { engine::Log::info("analytics: level finish " + level); }
void LocalAnalytics::levelFail(const std::string& level) { engine::Log::info("analytics: level fail " + level); }
void LocalAnalytics::event(const std::string& key) { engine::Log::info("analytics: event " + key); }

void RecordingAnalytics::start(const std::string& appKey, const std::string& channel) {
    lastAppKey = appKey;
    calls.push_back("start " + channel);
}

namespace {
std::shared_ptr<Analytics>& current() {
    static std::shared_ptr<Analytics> a = std::make_shared<LocalAnalytics>();
    return a;
}
}  // namespace

// The reference doesn't own the backend, so fetch it anew after setAnalytics.
Analytics& analytics() { return *current(); }
// Null brings back a fresh local backend, so analytics() has an object to dereference.
void setAnalytics(std::shared_ptr<Analytics> a) { current() = a ? std::move(a) : std::make_shared<LocalAnalytics>(); }

}  // namespace services
