// Passes "33140" and "33141" to TraceStep, one per function.
void Un() { TraceStep("33140"); }
void Deux() { TraceStep("33141"); }
