/*
 * Sends each line to the history, then to stderr if echo is on, then to the registered sinks in
 * the order they were added. All of them share one state created on first use.
 */
#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    std::vector<std::string> history;
    int nextId = 1;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    s.history.emplace_back(line);
    if (s.echo) {
        const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
        // A string_view need not end in a null, so the length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
    // A sink may remove itself; iterate over a copy.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    // Ids start at 1 and are not reused, so a stale id can't remove a later sink; removing an
    // unknown id does nothing.
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

void Log::setEcho(bool toStderr) { state().echo = toStderr; }
const std::vector<std::string>& Log::history() { return state().history; }
void Log::clearHistory() { state().history.clear(); }

}  // namespace engine
