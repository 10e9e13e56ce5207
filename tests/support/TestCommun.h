#pragma once
// What the test mains share: the scripted boxes and dialogs, an instant wait, dropped background
// jobs and the process-wide state reset before each test, then the run. The application object
// is the caller's (with or without widgets); parTest installs what its layer adds each test.
namespace TestCommun {
int Lance(int &argc, char **argv, void (*parTest)() = nullptr);
// What each test starts with; a test that starts the program again in its process calls it too,
// then installs its own fakes again (the reset took them out).
void EtatDeDepart();
}
