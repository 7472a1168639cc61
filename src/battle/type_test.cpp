/*
 * Compares the exact type first, which needs no class description, and only then asks the
 * described class to convert the object.
 */
#include "battle/type_test.h"

#include "platform/reflection/registry.h"

namespace detail {

bool IsOfType(const Object& object, TypeId type) {
    if (object.DynamicType() == type) return true;
    const reflection::Class* wanted = reflection::FindClass(type);
    return wanted && wanted->FromObject(const_cast<Object*>(&object));
}

}  // namespace detail
