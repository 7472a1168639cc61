/*
 * Folds a request's file name and then its type into one running hash, the same two fields that
 * equality compares, so equal keys hash alike.
 */
#include "resources/bundles/async_load_key.h"

#include "framework/file_path_mgr.h"

int AsyncLoadKey::GetHashCode() const {
    int hash = FilePathMgr::InitHashValue();
    FilePathMgr::HashCode(hash, std::string_view(fileName));
    FilePathMgr::HashCode(hash, type);
    return hash;
}
