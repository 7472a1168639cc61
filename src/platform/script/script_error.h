#pragma once

#include <stdexcept>

/// A module that cannot be compiled or loaded, or an error of its code, whose text then names the file and line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
