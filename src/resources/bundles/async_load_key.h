#pragma once

#include <string>

#include "framework/containers/struct_comparser.h"
#include "platform/core/type_id.h"

/// Names one of a bundle's pending asset requests.
struct AsyncLoadKey {
    std::string fileName;  ///< In lower case.
    TypeId type;

    bool operator==(const AsyncLoadKey& other) const = default;
    int GetHashCode() const;
};

struct AsyncLoadKeyComparser : StructComparser<AsyncLoadKey> {};
