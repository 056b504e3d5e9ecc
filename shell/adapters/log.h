#pragma once
// The game's log class: one line per call to the engine's log.
#include <exception>
#include <string>

namespace ETModel {

class Log {
public:
    static void Trace(const std::string& msg);
    static void Info(const std::string& msg);
    static void Debug(const std::string& msg);
    static void Warning(const std::string& msg);
    static void Error(const std::string& msg);
    static void Error(const std::exception& e);
    Log() = delete;
};

}  // namespace ETModel
