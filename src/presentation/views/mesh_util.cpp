/*
 * Finds the mesh display on an object and carries its mesh's vertices from local into world space.
 */
#include "presentation/views/mesh_util.h"

#include "platform/render/displays.h"
#include "platform/scene/scene_object.h"

namespace OrvixLogic {

std::optional<std::vector<Vector3>> MeshUtil::GetWorldVertices(const SceneObject& object) {
    const Ref<MeshDisplay> display = object.FindComponent<MeshDisplay>();
    if (!display || !Exists(display->GetMesh())) return std::nullopt;
    // One matrix serves the whole list, which keeps the mesh's own vertex order, so an index into
    // the mesh also fits the result.
    const Matrix4 toWorld = object.GetTransform().LocalToWorld();
    std::vector<Vector3> vertices;
    for (const Vertex& vertex : display->GetMesh()->GetGeometry().vertices) {
        vertices.push_back(toWorld.ApplyToPoint(vertex.position));
    }
    return vertices;
}

bool MeshUtil::HasValidMeshData(const SceneObject& object) {
    return object.FindComponent<MeshDisplay>() != nullptr;
}

}  // namespace OrvixLogic
