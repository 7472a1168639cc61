#pragma once

#include <limits>
#include <string>

#include "framework/containers/linked_list.h"
#include "platform/core/any.h"
#include "resources/class_pool.h"

class BaseResLoader;
class MeshDisplay;
class PlatformObject;
class SpriteDisplay;
class TextDisplay;

namespace QvLib::ResMgr {

/// The kind of resource that a queue entry loads.
enum class LoaderGroupNodeType { None, Font, Material, SpriteData, Texture, Atals, Skeleton };

/// What a request puts where. Those after `MeshRenderer_Texture` name components that the game does not have, and
/// are never carried out.
enum class LoaderGroupSubNodeType {
    None,
    TextMesh_Font,
    SpriteRenderer_Material,
    SpriteRenderer_SpriteData,
    MeshRenderer_Material,
    MeshRenderer_MainTexture,
    MeshRenderer_Texture,
    TiwiTexture_MainTexture,
    TiwiTexture_Material,
    TiwiTexture_Texture,
    TiwiSprite_Atals,
    TiwiSprite_Material,
    TiwiSprite_MainTexture,
    TiwiSprite_Texture,
    Tiwi2DSprite_MainTexture,
    Tiwi2DSprite_SpriteData,
    Tiwi2DSprite_Material,
    Tiwi2DSprite_Texture,
    SkeletonAnimation_ScriptObject,
};

/// One request of a `LoaderGroup`: a component that waits for a resource.
class LoaderGroupSubNode : public Object, public ClassPool<LoaderGroupSubNode> {
public:
    LoaderGroupSubNode() = default;
    LoaderGroupSubNode(LoaderGroupSubNodeType type, Ref<PlatformObject> target, Any param);

    void Init(LoaderGroupSubNodeType type, Ref<PlatformObject> target, Any param);
    void Reset() { Init(LoaderGroupSubNodeType::None, nullptr, nullptr); }

    LoaderGroupSubNodeType type() const { return m_type; }
    const Ref<PlatformObject>& target() const { return m_target; }
    /// The sprite's name or the texture's property, for the kinds that take one.
    const Any& Param() const { return m_Param; }
    ListNode<LoaderGroupSubNode>& LinkNode() { return m_LinkNode; }

    /// Whether it has a kind and a target that exists.
    bool IsVaild() const;
    bool IsSceneObject() const;

    // The target, or null when it is of another kind.
    Ref<SpriteDisplay> spriteRenderer() const;
    Ref<MeshDisplay> meshRenderer() const;
    Ref<TextDisplay> textMesh() const;

private:
    friend class LoaderGroupNode;  // Pools the requests.

    LoaderGroupSubNodeType m_type = LoaderGroupSubNodeType::None;
    Ref<PlatformObject> m_target;
    ListNode<LoaderGroupSubNode> m_LinkNode{this};
    Any m_Param;
};

/// One entry of a `LoaderGroup`'s queue: a resource, and the requests that wait for it in the order they came.
class LoaderGroupNode : public Object, public ClassPool<LoaderGroupNode> {
public:
    LoaderGroupNode() = default;
    LoaderGroupNode(std::string fileName, LoaderGroupNodeType type) { Init(std::move(fileName), type); }

    void Init(std::string fileName, LoaderGroupNodeType type);
    /// Drops the requests that are left.
    void Reset();

    /// Nothing when the target has a request of that kind here already.
    void AddSubNode(LoaderGroupSubNodeType type, const Ref<PlatformObject>& target, const Any& param);
    bool IsFind(LoaderGroupSubNodeType type, const Ref<PlatformObject>& target);

    /// Carries out every request.
    void Load(BaseResLoader* loader);
    /// Ends the first request of one component: drops it if it is of `subType`, and else carries it out. False when
    /// the component has none here.
    bool LoadAll(ObjectId instanceId, BaseResLoader* loader, LoaderGroupSubNodeType subType);

    int LoadCount() const { return m_SubNodeList.Count(); }
    const std::string& FileName() const { return m_FileName; }
    LoaderGroupNodeType Type() const { return m_LoaderGroupNodeType; }
    ListNode<LoaderGroupNode>& LinkListNode() { return m_LinkListNode; }
    /// The drawing depth of the first request. Only widgets would have one.
    int GetFirstDepth() const { return std::numeric_limits<int>::max(); }

    static Ref<LoaderGroupSubNode> CreateSubNodeByPool(LoaderGroupSubNodeType type, const Ref<PlatformObject>& target,
                                                       const Any& param);
    static void DestroySubNodeByPool(const Ref<LoaderGroupSubNode>& node);

protected:
    virtual void DoLoad(BaseResLoader* loader, const LoaderGroupSubNode& node);

private:
    friend class LoaderGroup;  // Pools the entries.

    bool IsLoadAllMustLoad(LoaderGroupSubNodeType current, LoaderGroupSubNodeType given) const {
        return current != given;
    }
    /// True when it has carried out a request for a widget, which it never has.
    bool DoTiwiLoad(BaseResLoader* loader, const LoaderGroupSubNode& node);
    void EndRequest(const Ref<LoaderGroupSubNode>& node, BaseResLoader* loader, bool mustLoad);

    std::string m_FileName;
    LinkedList<LoaderGroupSubNode> m_SubNodeList;
    LoaderGroupNodeType m_LoaderGroupNodeType = LoaderGroupNodeType::None;
    ListNode<LoaderGroupNode> m_LinkListNode{this};
};

}  // namespace QvLib::ResMgr
