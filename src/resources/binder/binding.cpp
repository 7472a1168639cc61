/*
 * Hashes binding keys over the same three fields that their equality compares, and blanks binding
 * values before they return to the pool.
 */
#include "resources/binder/binding.h"

#include "framework/file_path_mgr.h"

int ResKey::GetHashCode() const {
    int hash = FilePathMgr::InitHashValue();
    FilePathMgr::HashCode(hash, static_cast<std::uint32_t>(instanceId));
    FilePathMgr::HashCode(hash, resType);
    FilePathMgr::HashCode(hash, std::string_view(resName));
    return hash;
}

void ResValue::Release() {
    Reset();
    InPool();
}

void ResValue::Reset() {
    obj.reset();
    objs.reset();
    tag.clear();
}
