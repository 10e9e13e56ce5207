#pragma once
// The one door to the system clock, so tests can set "now".
#include <QtCore/QDateTime>
#include <cstdint>
#include <functional>

namespace Clock {

// The system's local date and time (or the test's).
QDateTime SystemNow();

// SystemNow's date. The real clock's is read again at most once a minute and at local
// midnight: the date is asked for every date checked, the local time costs a zone conversion.
QDate Today();

// Milliseconds of a monotonic counter (the old tick count).
std::int64_t TickCountMs();

// Tests: a fixed or scripted clock; an empty function gives the real clock back.
void SetNowProvider(std::function<QDateTime()> provider);
void SetTickProvider(std::function<std::int64_t()> provider);

} // namespace Clock
