// Passes TraceStep the same "33140" as Un() in a.cpp.
void Trois()
{
    TraceStep("33140");
}
