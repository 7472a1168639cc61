/*
 * Fills components with a resource once it is ready. Requests wait in a list in the order they
 * came, and each of them is a pooled object. Load() and LoadAll() both end a request through
 * EndRequest(), which unlinks it, optionally runs DoLoad() and gives it back to the pool, while
 * Reset() gives back whatever is left without loading. All three remove nodes during the walk, so
 * they depend on Walk() allowing its current node to be unlinked.
 */
#include "resources/queues/loader_group_node.h"

#include "platform/render/displays.h"
#include "resources/binder/base_res_loader.h"

namespace QvLib::ResMgr {

LoaderGroupSubNode::LoaderGroupSubNode(LoaderGroupSubNodeType type, Ref<PlatformObject> target, Any param) {
    Init(type, std::move(target), std::move(param));
}

void LoaderGroupSubNode::Init(LoaderGroupSubNodeType type, Ref<PlatformObject> target, Any param) {
    m_type = type;
    m_target = std::move(target);
    m_Param = std::move(param);
}

bool LoaderGroupSubNode::IsVaild() const {
    return m_type != LoaderGroupSubNodeType::None && Exists(m_target);
}

bool LoaderGroupSubNode::IsSceneObject() const {
    return As<SceneObject>(m_target) != nullptr;
}

Ref<SpriteDisplay> LoaderGroupSubNode::spriteRenderer() const {
    return As<SpriteDisplay>(m_target);
}

Ref<MeshDisplay> LoaderGroupSubNode::meshRenderer() const {
    return As<MeshDisplay>(m_target);
}

Ref<TextDisplay> LoaderGroupSubNode::textMesh() const {
    return As<TextDisplay>(m_target);
}

void LoaderGroupNode::Init(std::string fileName, LoaderGroupNodeType type) {
    m_FileName = std::move(fileName);
    m_LoaderGroupNodeType = type;
}

void LoaderGroupNode::Reset() {
    Init("", LoaderGroupNodeType::None);
    for (const Ref<LoaderGroupSubNode>& node : m_SubNodeList.Walk()) {
        DestroySubNodeByPool(node);
    }
}

// The parameter plays no part in the comparison. If a sprite waits for SpriteRenderer_SpriteData
// with "a" and is added again with "b", the second request is dropped and "a" is loaded.
void LoaderGroupNode::AddSubNode(LoaderGroupSubNodeType type, const Ref<PlatformObject>& target, const Any& param) {
    if (!IsFind(type, target)) m_SubNodeList.AddLast(CreateSubNodeByPool(type, target, param)->LinkNode());
}

bool LoaderGroupNode::IsFind(LoaderGroupSubNodeType type, const Ref<PlatformObject>& target) {
    for (const Ref<LoaderGroupSubNode>& node : m_SubNodeList.Walk()) {
        // A request whose target has gone matches nothing, so it never blocks a new one.
        if (node->IsVaild() && node->type() == type && node->target() == target) return true;
    }
    return false;
}

void LoaderGroupNode::Load(BaseResLoader* loader) {
    for (const Ref<LoaderGroupSubNode>& node : m_SubNodeList.Walk()) {
        EndRequest(node, loader, /*mustLoad=*/true);
    }
}

bool LoaderGroupNode::LoadAll(ObjectId instanceId, BaseResLoader* loader, LoaderGroupSubNodeType subType) {
    for (const Ref<LoaderGroupSubNode>& node : m_SubNodeList.Walk()) {
        // The validity test must come first, because InstanceId() is called on the target.
        // Requests that fail it stay in the list.
        if (!node->IsVaild() || node->target()->InstanceId() != instanceId) continue;
        // With `subType` SpriteRenderer_Material, a waiting SpriteRenderer_Material request is
        // dropped, but a waiting SpriteRenderer_SpriteData request is loaded.
        EndRequest(node, loader, IsLoadAllMustLoad(node->type(), subType));
        return true;
    }
    return false;
}

Ref<LoaderGroupSubNode> LoaderGroupNode::CreateSubNodeByPool(LoaderGroupSubNodeType type,
                                                             const Ref<PlatformObject>& target, const Any& param) {
    const Ref<LoaderGroupSubNode> node = LoaderGroupSubNode::TakeFromPool();
    node->Init(type, target, param);
    return node;
}

void LoaderGroupNode::DestroySubNodeByPool(const Ref<LoaderGroupSubNode>& node) {
    if (!node) return;
    // EndRequest() has unlinked the node already, so Unlink() has to accept a node that is in no
    // list. Reset() then drops the target and parameter, so that the pool does not hold on to
    // them.
    node->LinkNode().Unlink();
    node->Reset();
    node->InPool();
}

void LoaderGroupNode::DoLoad(BaseResLoader* loader, const LoaderGroupSubNode& node) {
    if (DoTiwiLoad(loader, node) || !Exists(loader) || !node.IsVaild() || m_FileName.empty()) return;

    // A copy, because Reset() empties `m_FileName` and can run while the loader is still using the
    // name.
    const std::string name = m_FileName;
    const std::string* text = node.Param().Get<std::string>();
    const std::string param = text ? *text : "";
    using enum LoaderGroupSubNodeType;
    // The kind must suit the target: the accessors give null for a component of another class, and
    // that null goes to the loader.
    switch (node.type()) {
        case TextMesh_Font: loader->LoadFont(node.textMesh(), name); break;
        case SpriteRenderer_Material: loader->LoadMaterial(node.spriteRenderer(), name); break;
        case SpriteRenderer_SpriteData:
            if (param.empty()) {
                loader->LoadSprite(node.spriteRenderer(), name);
            } else {
                loader->LoadSprite(node.spriteRenderer(), name, param);
            }
            break;
        case MeshRenderer_Material: loader->LoadMaterial(node.meshRenderer(), name); break;
        case MeshRenderer_MainTexture: loader->LoadMainTexture(node.meshRenderer(), name); break;
        case MeshRenderer_Texture: loader->LoadTexture(node.meshRenderer(), name, param); break;
        default: break;
    }
}

bool LoaderGroupNode::DoTiwiLoad([[maybe_unused]] BaseResLoader* loader,
                                 [[maybe_unused]] const LoaderGroupSubNode& node) {
    return false;
}

void LoaderGroupNode::EndRequest(const Ref<LoaderGroupSubNode>& node, BaseResLoader* loader, bool mustLoad) {
    node->LinkNode().Unlink();  // First, since a load can wake components that clear the queue.
    if (mustLoad) DoLoad(loader, *node);
    DestroySubNodeByPool(node);
}

}  // namespace QvLib::ResMgr
