#pragma once

#include <optional>
#include <vector>

#include "platform/math/vector.h"

class SceneObject;

namespace OrvixLogic {

/// Reads the shapes that objects show.
class MeshUtil {
public:
    /// The vertices of the object's mesh in world space, in a new list; none when it shows no mesh.
    static std::optional<std::vector<Vector3>> GetWorldVertices(const SceneObject& object);
    /// Whether the object shows a mesh at all.
    static bool HasValidMeshData(const SceneObject& object);
};

}  // namespace OrvixLogic
