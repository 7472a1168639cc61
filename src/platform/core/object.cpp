#include "platform/core/object.h"

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<ObjectId> nextInstanceId = 1;
thread_local const detail::Construction* innermostConstruction = nullptr;

}  // namespace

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
