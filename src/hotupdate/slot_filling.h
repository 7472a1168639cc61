#pragma once

#include <unordered_set>

class ScriptClass;

namespace reflection {
class Slot;
}

namespace detail {

class TypeLookup;

/// Fills the slots that the class's attributes name, adds them to `filled`, and gives the class the pass-through
/// objects that it has fields for. An attribute that cannot be followed costs one log line, and the rest go on.
void FillSlots(const ScriptClass& type, const TypeLookup& types, std::unordered_set<reflection::Slot*>& filled);

}  // namespace detail
