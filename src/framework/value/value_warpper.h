#pragma once

#include "framework/value/value.h"
#include "platform/core/object.h"

/// A value in a box, so that each listener of a shot can change its damage in place.
class ValueWarpper : public Object {
public:
    explicit ValueWarpper(Value value) : m_value(value) {}

    Value m_value;
};
