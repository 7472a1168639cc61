#include "platform/reflection/slot.h"

#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/process_state.h"
#include "platform/reflection/class.h"
#include "platform/reflection/foreign_call.h"

namespace reflection {
namespace {

std::mutex mutex;
/// An emptied slot keeps its entry, for a thread that found the slot filled a moment before.
std::unordered_map<Slot*, Ref<Callable>> lastReplacements;

Ref<Callable> LastReplacement(const Slot* slot) {
    const std::scoped_lock lock(mutex);
    const auto entry = lastReplacements.find(const_cast<Slot*>(slot));
    return entry == lastReplacements.end() ? nullptr : entry->second;
}

void EmptyAllSlots() {
    for (const auto& [slot, replacement] : std::exchange(lastReplacements, {})) {
        slot->Fill(nullptr);
    }
}

const ResetHook reset(ResetStage::Script, &EmptyAllSlots);

}  // namespace

Ref<Callable> Slot::Replacement() const {
    return IsFilled() ? LastReplacement(this) : nullptr;
}

void Slot::Fill(Ref<Callable> replacement) {
    const bool filled = replacement != nullptr;
    const std::scoped_lock lock(mutex);
    if (filled) lastReplacements[this].swap(replacement);
    __atomic_store_n(&m_filled->m_set, filled, __ATOMIC_RELAXED);
}

Box Slot::Divert(Arguments arguments) const {
    return Divert(m_operation->signature, arguments);
}

Box Slot::Divert(const Signature& signature, Arguments arguments) const {
    const Ref<Callable> replacement = LastReplacement(this);
    if (!replacement) throw std::logic_error("A slot was used while the process state was being reset");
    return CallKeepingResult(*replacement, signature, arguments);
}

}  // namespace reflection
