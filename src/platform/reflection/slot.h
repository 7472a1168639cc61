#pragma once

#include <cstdint>

#include "platform/reflection/type.h"

namespace reflection {

struct Operation;

/// Whether a slot is filled. It lies apart from the rest of its slot, beside the other slots' flags, so that the few
/// hundred that a frame of play tests share a few cache lines and do not push the game's own data out of the cache.
class SlotFlag {
public:
#if defined(__x86_64__)
    /// One compare with the byte in memory and one branch, written out: the compiler would load a relaxed atomic into a
    /// register first and test that, and would count the load as a call when it weighs whether to inline the
    /// operation. A byte's load is atomic on this processor.
    [[gnu::always_inline]] bool IsSet() const {
        asm goto("cmpb $0, %0\n\tjne %l[set]" : : "m"(m_set) : "cc" : set);
        return false;
    set:
        return true;
    }
#else
    [[gnu::always_inline]] bool IsSet() const {
        return __atomic_load_n(&m_set, __ATOMIC_RELAXED);
    }
#endif

private:
    friend class Slot;
    bool m_set = false;  ///< Never read by a call, so that the test is none even in a build without optimisation.
};

/// How a replacement takes its arguments: one by one, or as one list from which out values are read back.
enum class SlotForm : std::uint8_t { Plain, List };

/// The place where one operation can be replaced. While it is filled the operation calls the replacement in place of
/// its own body, with the instance first; a constructor calls it after its own body. Any thread may use a slot.
/// `ResetProcessState` empties them all.
class Slot {
public:
    constexpr Slot(const char* name, const Operation* operation, SlotForm form, SlotFlag& filled)
        : m_name(name), m_operation(operation), m_filled(&filled), m_form(form) {}

    const char* Name() const { return m_name; }
    const Operation& GetOperation() const { return *m_operation; }
    SlotForm Form() const { return m_form; }

    [[gnu::always_inline]] bool IsFilled() const { return m_filled->IsSet(); }

    /// Null when the slot is empty.
    Ref<Callable> Replacement() const;
    /// Null empties the slot. It is for the replacement to turn its arguments into the slot's form.
    void Fill(Ref<Callable> replacement);

    /// What the woven operation does when it finds the slot filled. Gives the result as `Signature::Run` does.
    Box Divert(Arguments arguments) const;
    /// The same for a generic operation, with the types of this one call. Its instance is passed as a pointer.
    Box Divert(const Signature& signature, Arguments arguments) const;

private:
    const char* m_name;
    const Operation* m_operation;
    SlotFlag* m_filled;
    SlotForm m_form;
};

}  // namespace reflection
