#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/containers/struct_comparser.h"
#include "resources/class_pool.h"

class PlatformObject;

/// Names one binding of a `BaseResLoader`.
struct ResKey {
    ObjectId instanceId = 0;  ///< The target component's; for a variable, the asset's own.
    TypeId resType;
    std::string resName;  ///< The material property of a texture, else empty.

    bool operator==(const ResKey& other) const = default;
    int GetHashCode() const;
};

struct ResKeyComparser : StructComparser<ResKey> {};

/// What one binding holds: a resource or a list of them, each with a reference that the binder owes back.
class ResValue : public Object, public ClassPool<ResValue> {
public:
    /// A blank value from the pool.
    static Ref<ResValue> Create() { return TakeFromPool(); }

    /// Goes back to the pool. The references are the binder's to give back.
    void Release();
    void Reset();

    Ref<PlatformObject> obj;
    std::optional<std::vector<Ref<PlatformObject>>> objs;
    std::string tag;  ///< The resource name, where a later load compares it.
};
