#pragma once
// Process-wide state lives in the unit that owns it; each such unit registers a reset here
// so that a test can start from the state of a freshly loaded program.

namespace ProcessState {

using ResetFn = void (*)();

// Registers fn; meant for a namespace-scope `static const ProcessState::Registration`.
struct Registration {
    explicit Registration(ResetFn fn);
};

// Runs every registered reset, in registration order.
void ResetAll();

} // namespace ProcessState
