// The scenario reader without a game: any bytes as a scenario. Lines that need
// a running game stop at "needs 'launch' first" or at the failed start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app.h"
#include "fuzz_support.h"
#include "runner/runner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStreams();
    fuzz::tempInScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Settings::clear();
    runner::Options options;
    options.assets = TAILWAG_ASSETS_DIR;
    runner::Runner r(options);
    const int rc = r.runText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scenario");
    fuzz::check(rc == 0 || rc == 1 || rc == 2, "a scenario ends passed, failed or malformed");
    return 0;
}
