#pragma once
// The engine log: one line per call, UTF-8. Sinks can be attached (the runner
// and tests read what was logged); stderr output can be switched off.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void setEcho(bool toStderr);

    // Every line since the last clear, in order (for the runner and tests).
    static const std::vector<std::string>& history();
    static void clearHistory();
};

}  // namespace engine
