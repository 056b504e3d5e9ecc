#pragma once
// The runner's `screenshot FILE.png`: a picture of the screen mid-scenario,
// drawn offscreen at the UI root's design size.
#include "runner/runner.h"

namespace app {

void addScreenshotCommand(runner::Runner& r);

}  // namespace app
