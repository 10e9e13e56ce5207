#pragma once
// The one wait of the program (the splash's pause, the short pauses around saving).
// Tests replace it so nothing ever sleeps.
#include <functional>

namespace Wait {

// Blocks the calling thread for ms milliseconds (or does what the test installed).
void Pause(int ms);

void SetHandler(std::function<void(int)> handler);

} // namespace Wait
