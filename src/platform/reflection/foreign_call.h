#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/reflection/type.h"

namespace reflection {

/// Calls a function of another language for a C++ caller, and gives the result as `Signature::Run` does. Where the
/// caller expects a reference to a value or a view of one, the value is kept until many later calls have been made.
Box CallKeepingResult(Callable& callable, const Signature& signature, Arguments arguments);

/// The C++ result out of what `Signature::Run` gives.
template <class Result>
Result TakeResult([[maybe_unused]] const Box& box) {
    if constexpr (std::is_move_constructible_v<Result>) {
        return static_cast<Result&&>(*static_cast<std::remove_reference_t<Result>*>(box.get()));
    } else if constexpr (!std::is_void_v<Result>) {
        throw std::logic_error("A result that cannot be moved cannot come from the module");
    }
}

}  // namespace reflection
