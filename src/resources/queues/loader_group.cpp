#include "resources/queues/loader_group.h"

#include <fmt/format.h>

#include "framework/file_path_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/render/displays.h"
#include "platform/scene/field_visitor.h"
#include "resources/binder/base_res_loader.h"

namespace QvLib::ResMgr {
namespace {

using enum LoaderGroupSubNodeType;

const ComponentRegistration<LoaderGroup> registration;

}  // namespace

int LoaderGroupKey::GetHashCode() const {
    int hash = FilePathMgr::InitHashValue();
    FilePathMgr::HashCode(hash, std::string_view(m_FileName));
    FilePathMgr::HashCode(hash, static_cast<int>(m_Type));
    return hash;
}

void LoaderGroup::RegisterTextMesh_LoadFont(const Ref<TextDisplay>& target, const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, TextMesh_Font);
}

void LoaderGroup::RegisterSpriteRenderer_SpriteData(const Ref<SpriteDisplay>& target, const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, SpriteRenderer_SpriteData);
}

void LoaderGroup::RegisterSpriteRenderer_SpriteData(const Ref<SpriteDisplay>& target, const std::string& fileName,
                                                    const std::string& spriteName) {
    if (!spriteName.empty()) CreateLoaderGroupNode(target, fileName, SpriteRenderer_SpriteData, spriteName);
}

void LoaderGroup::RegisterSpriteRenderer_Material(const Ref<SpriteDisplay>& target, const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, SpriteRenderer_Material);
}

void LoaderGroup::RegisterMeshRenderer_Material(const Ref<MeshDisplay>& target, const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, MeshRenderer_Material);
}

void LoaderGroup::RegisterMeshRenderer_MainTexture(const Ref<MeshDisplay>& target, const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, MeshRenderer_MainTexture);
}

void LoaderGroup::RegisterMeshRenderer_Texture(const Ref<MeshDisplay>& target, const std::string& fileName,
                                               const std::string& shaderTexName) {
    if (!shaderTexName.empty()) CreateLoaderGroupNode(target, fileName, MeshRenderer_Texture, shaderTexName);
}

void LoaderGroup::CreateLoaderGroupNode(const Ref<PlatformObject>& target, const std::string& fileName,
                                        LoaderGroupSubNodeType subType, const Any& param) {
    if (!Exists(target) || fileName.empty()) return;
    const LoaderGroupKey key = {fileName, GetLoaderGroupNodeType(subType)};
    if (key.m_Type == LoaderGroupNodeType::None) return;

    if (!m_LoadMap.contains(key)) AddLoadNode(key, CreateNodeByPool(fileName, key.m_Type));
    m_LoadMap.at(key)->AddSubNode(subType, target, param);
}

void LoaderGroup::LoadAll(ObjectId instanceId, LoaderGroupSubNodeType subType) {
    const Ref<BaseResLoader> loader = m_Loader;
    if (!Exists(loader)) return;
    const Ref<LoaderGroup> self = Share(this);
    for (const Ref<LoaderGroupNode>& node : m_LoadList.Walk()) {
        const bool emptied = node->LoadAll(instanceId, loader.get(), subType) && node->LoadCount() == 0;
        if (!emptied || !m_LoadList.Contains(node->LinkListNode())) continue;
        RemoveLoadNode(*node);
        DestroyNodeByPool(node);
    }
}

void LoaderGroup::Clear() {
    for (const Ref<LoaderGroupNode>& node : m_LoadList.Walk()) {
        RemoveLoadNode(*node);
        DestroyNodeByPool(node);
    }
}

void LoaderGroup::AttachLoader() {
    m_Loader = Owner().FindComponent<BaseResLoader>();
}

LoaderGroupNodeType LoaderGroup::GetLoaderGroupNodeType(LoaderGroupSubNodeType subType) const {
    switch (subType) {
        case TextMesh_Font: return LoaderGroupNodeType::Font;
        case SpriteRenderer_Material:
        case MeshRenderer_Material:
        case TiwiTexture_Material:
        case TiwiSprite_Material:
        case Tiwi2DSprite_Material: return LoaderGroupNodeType::Material;
        case SpriteRenderer_SpriteData:
        case Tiwi2DSprite_SpriteData: return LoaderGroupNodeType::SpriteData;
        case MeshRenderer_MainTexture:
        case MeshRenderer_Texture:
        case TiwiTexture_MainTexture:
        case TiwiTexture_Texture:
        case TiwiSprite_MainTexture:
        case Tiwi2DSprite_MainTexture: return LoaderGroupNodeType::Texture;
        case TiwiSprite_Atals: return LoaderGroupNodeType::Atals;
        case SkeletonAnimation_ScriptObject: return LoaderGroupNodeType::Skeleton;
        default:
            LogSink::Error(fmt::format("[ErrorSubNodeType] {}", static_cast<int>(subType)));
            return LoaderGroupNodeType::None;
    }
}

void LoaderGroup::DescribeFields(FieldVisitor& fields) {
    fields.Field("m_MaxLoadCount", m_MaxLoadCount);
}

void LoaderGroup::OnFrame() {
    const Ref<BaseResLoader> loader = m_Loader;
    for (int handled = 0; handled < m_MaxLoadCount && Exists(loader) && !m_LoadList.IsEmpty(); ++handled) {
        const Ref<LoaderGroupNode> node = m_LoadList.First();
        RemoveLoadNode(*node);
        node->Load(loader.get());
        DestroyNodeByPool(node);
    }
}

void LoaderGroup::AddLoadNode(const LoaderGroupKey& key, const Ref<LoaderGroupNode>& node) {
    m_LoadList.AddLast(node->LinkListNode());  // Every entry has the same `GetFirstDepth`, so none goes ahead.
    m_LoadMap.insert_or_assign(key, node);
}

void LoaderGroup::RemoveLoadNode(LoaderGroupNode& node) {
    m_LoadMap.erase({node.FileName(), node.Type()});
    m_LoadList.Remove(node.LinkListNode());
}

Ref<LoaderGroupNode> LoaderGroup::CreateNodeByPool(const std::string& fileName, LoaderGroupNodeType type) {
    const Ref<LoaderGroupNode> node = LoaderGroupNode::TakeFromPool();
    node->Init(fileName, type);
    return node;
}

void LoaderGroup::DestroyNodeByPool(const Ref<LoaderGroupNode>& node) {
    node->Reset();
    node->InPool();
}

}  // namespace QvLib::ResMgr
