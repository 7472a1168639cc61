#include "resources/resource_mgr_monitor.h"

#include "platform/frame/application.h"
#include "platform/scene/component_types.h"
#include "platform/scene/field_visitor.h"
#include "platform/text/number_text.h"
#include "resources/caches/asset_cache_manager.h"

namespace {

constexpr float BYTES_PER_MIB = 1024 * 1024;

const ComponentRegistration<ResourceMgrMonitor> registration;

}  // namespace

void ResourceMgrMonitor::DescribeFields(FieldVisitor& fields) {
    fields.Field("UsedAssetCount", UsedAssetCount);
    fields.Field("NotUsedAssetCount", NotUsedAssetCount);
    fields.Field("CurrentMemory", CurrentMemory);
}

void ResourceMgrMonitor::OnFrame() {
    if (!Application::IsEditor()) return;
    AssetCacheManager& caches = AssetCacheManager::Instance();
    UsedAssetCount = caches.UsedCacheCount();
    NotUsedAssetCount = caches.NotUsedCacheCount();
    CurrentMemory = GeneralText(static_cast<float>(caches.GetCheckMemorySize()) / BYTES_PER_MIB) + "M";
}
