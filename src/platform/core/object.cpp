/*
 * Lets an object learn who owns its memory while its constructor still runs. Constructions form a
 * stack on each thread, linked through `m_outer`, and the `Object` constructor takes its lifetime
 * from the innermost one if its address lies in that block. Watches are settled when their
 * construction ends.
 */
#include "platform/core/object.h"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/core/construction_watch.h"

namespace {

std::atomic<ObjectId> nextInstanceId = 1;
thread_local const detail::Construction* innermostConstruction = nullptr;

struct ConstructionWatch {
    const detail::Construction* construction;
    int exceptionsInFlight;
    Ref<bool> failed;
};

thread_local std::vector<ConstructionWatch> watches;

}  // namespace

Ref<const bool> WatchConstruction(const Object& object) {
    if (detail::Construction::OwnerOf(&object).expired()) return nullptr;
    watches.push_back({innermostConstruction, std::uncaught_exceptions(), std::make_shared<bool>(false)});
    return watches.back().failed;
}

Object::Object()
    : m_lifetime(detail::Construction::OwnerOf(this)),
      m_instanceId(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

namespace detail {

Construction::Construction(Weak<void> owner, const void* memory, std::size_t size)
    : m_owner(std::move(owner)),
      m_begin(reinterpret_cast<std::uintptr_t>(memory)),
      m_end(m_begin + size),
      m_outer(std::exchange(innermostConstruction, this)) {}

Construction::~Construction() {
    innermostConstruction = m_outer;
    // Inner constructions have removed their watches already, so those of this one are at the
    // back. The count is compared with the earlier one, not with 0, since an object may be made
    // during another unwinding: 1 then and 1 now is a success, 2 now a failure.
    for (; !watches.empty() && watches.back().construction == this; watches.pop_back()) {
        *watches.back().failed = std::uncaught_exceptions() > watches.back().exceptionsInFlight;
    }
}

Weak<void> Construction::OwnerOf(const void* object) {
    const Construction* block = innermostConstruction;
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    return block && address >= block->m_begin && address < block->m_end ? block->m_owner : Weak<void>();
}

Ref<void> LockOrThrow(const Object* object) {
    if (!object) throw std::logic_error("Only a class that derives from Object can be shared");
    Ref<void> owner = object->Lifetime().lock();
    if (!owner) {
        throw std::logic_error("This " + object->DynamicType().Name() + " was not made by Make, or is being freed");
    }
    return owner;
}

}  // namespace detail
