#pragma once
// The trace trail: the latest routine ids, oldest first, at most 100 characters.
// It travels only inside the exception report. Safe to call from the webcam thread too.
#include <QtCore/QByteArray>

// Records id (a short literal, normally five hex digits) unless paused or equal to the last id.
void TraceStep(const char *id);

// Copies of the two texts of the recorder.
QByteArray TraceTrail();
QByteArray TraceLastId();

// While paused nothing is recorded (the exception handler freezes the trail this way).
void SetTracePaused(bool paused);
bool TracePaused();
