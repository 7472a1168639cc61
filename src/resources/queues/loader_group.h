#pragma once

#include <string>

#include "framework/containers/struct_comparser.h"
#include "platform/scene/scene_component.h"
#include "resources/queues/loader_group_node.h"

namespace QvLib::ResMgr {

/// Names one entry of a `LoaderGroup`'s queue.
struct LoaderGroupKey {
    std::string m_FileName;
    LoaderGroupNodeType m_Type = LoaderGroupNodeType::None;

    bool operator==(const LoaderGroupKey& other) const = default;
    int GetHashCode() const;
};

struct LoaderGroupKeyComparser : StructComparser<LoaderGroupKey> {};

/// Queues requests to put a resource on a component, and carries them out a few resources a frame, through the binder
/// on the same object. All requests for one resource share an entry, and so are served in the same frame.
class LoaderGroup : public SceneComponent {
public:
    // Each ignores a request that lacks its target or one of its names.
    void RegisterTextMesh_LoadFont(const Ref<TextDisplay>& target, const std::string& fileName);
    void RegisterSpriteRenderer_SpriteData(const Ref<SpriteDisplay>& target, const std::string& fileName);
    void RegisterSpriteRenderer_SpriteData(const Ref<SpriteDisplay>& target, const std::string& fileName,
                                           const std::string& spriteName);
    void RegisterSpriteRenderer_Material(const Ref<SpriteDisplay>& target, const std::string& fileName);
    void RegisterMeshRenderer_Material(const Ref<MeshDisplay>& target, const std::string& fileName);
    void RegisterMeshRenderer_MainTexture(const Ref<MeshDisplay>& target, const std::string& fileName);
    void RegisterMeshRenderer_Texture(const Ref<MeshDisplay>& target, const std::string& fileName,
                                      const std::string& shaderTexName);
    void CreateLoaderGroupNode(const Ref<PlatformObject>& target, const std::string& fileName,
                               LoaderGroupSubNodeType subType, const Any& param = nullptr);

    /// Carries out one component's requests now. Those of `subType` are dropped instead, as the caller is about to
    /// set that kind itself.
    void LoadAll(ObjectId instanceId, LoaderGroupSubNodeType subType);
    /// Drops every request.
    void Clear();

    /// The entries that are carried out in a frame.
    int MaxLoadCount() const { return m_MaxLoadCount; }
    void SetMaxLoadCount(int value) { m_MaxLoadCount = value; }

    /// Without a binder the requests wait.
    const Ref<BaseResLoader>& Loader() const { return m_Loader; }
    void SetLoader(Ref<BaseResLoader> value) { m_Loader = std::move(value); }
    void AttachLoader();

    const LinkedList<LoaderGroupNode>& LoadList() const { return m_LoadList; }
    const StructKeyMap<LoaderGroupKey, Ref<LoaderGroupNode>>& LoadMap() const { return m_LoadMap; }

    /// `None`, with an error line, for a kind that is not queued.
    LoaderGroupNodeType GetLoaderGroupNodeType(LoaderGroupSubNodeType subType) const;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnCreate() override { AttachLoader(); }
    void OnDestroy() override { Clear(); }

private:
    void OnFrame() override;

    void AddLoadNode(const LoaderGroupKey& key, const Ref<LoaderGroupNode>& node);
    void RemoveLoadNode(LoaderGroupNode& node);

    static Ref<LoaderGroupNode> CreateNodeByPool(const std::string& fileName, LoaderGroupNodeType type);
    static void DestroyNodeByPool(const Ref<LoaderGroupNode>& node);

    int m_MaxLoadCount = 1;
    Ref<BaseResLoader> m_Loader;
    LinkedList<LoaderGroupNode> m_LoadList;
    StructKeyMap<LoaderGroupKey, Ref<LoaderGroupNode>> m_LoadMap;
};

}  // namespace QvLib::ResMgr
