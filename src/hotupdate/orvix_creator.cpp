/*
 * Hands control to the hot-update module: the component asks for its own removal first, then calls
 * StartEngine on hotMgr's entry object, which must exist by then.
 */
#include "hotupdate/orvix_creator.h"

#include <stdexcept>

#include "hotupdate/hot_mgr.h"
#include "hotupdate/ref_type.h"
#include "platform/scene/component_types.h"

namespace OrvixStatic {
namespace {

const ComponentRegistration<OrvixCreator> registration;

}  // namespace

void OrvixCreator::OnStart() {
    DestroyNow();
    const Ref<RefType> entry = hotMgr::refType;
    if (!entry) throw std::logic_error("The game scene was loaded before the hot-update module was started");
    entry->InvokeMethod("StartEngine");
}

}  // namespace OrvixStatic
