#pragma once
// A chosen connection state, counting how often it was asked; installs itself for its lifetime.
#include "uNetState.h"

class FakeNetState final : public INetState {
public:
    explicit FakeNetState(bool up) : isUp(up) { SetNetState(this); }
    ~FakeNetState() override { SetNetState(nullptr); }
    bool connected() override
    {
        ++asked;
        return isUp;
    }

    bool isUp;
    int asked = 0;
};
