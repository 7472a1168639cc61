#pragma once

#include "platform/core/object.h"

/// A listener that is called as the managers and units are, in every step.
class ITicker {
public:
    virtual ~ITicker() = default;
    virtual void Update(float deltaTime, float gameSpeed) = 0;

    static Ref<ITicker> s_registered;
};
