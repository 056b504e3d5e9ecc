/*
 * Forwards messages to the engine log: Trace, Info and Debug all come out at info level, and the
 * exception overload logs only the what() text.
 */
#include "shell/adapters/log.h"

#include "engine/log.h"

namespace ETModel {

void Log::Trace(const std::string& msg) { engine::Log::info(msg); }
void Log::Info(const std::string& msg) { engine::Log::info(msg); }
void Log::Debug(const std::string& msg) { engine::Log::info(msg); }
void Log::Warning(const std::string& msg) { engine::Log::warning(msg); }
void Log::Error(const std::string& msg) { engine::Log::error(msg); }
void Log::Error(const std::exception& e) { engine::Log::error(e.what()); }

}  // namespace ETModel
