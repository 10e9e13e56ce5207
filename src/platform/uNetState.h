#pragma once
// Whether the machine has a network connection (asked once a run by the internet helpers).
class INetState {
public:
    virtual ~INetState() = default;
    virtual bool connected() = 0;
};

INetState &NetState();
// Installs service (not owned; nullptr gives the real one back).
void SetNetState(INetState *service);
