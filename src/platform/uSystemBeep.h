#pragma once
// The beep that goes with message boxes ("Messages sonores"). The setting is the program's own
// value here: the desktop's sound settings belong to the user and stay untouched.
class ISystemBeep {
public:
    virtual ~ISystemBeep() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
};

ISystemBeep &SystemBeep();
// Installs service (not owned; nullptr gives the real one back).
void SetSystemBeepService(ISystemBeep *service);
