/*
 * Brings the script module up and takes it down again. Starting creates the domain, registers
 * adaptors, loads the module, registers delegates, runs the entry object, fills the slots and then
 * starts the marked classes. Releasing tells the entry object and the marked classes while the
 * slots are still filled, and then closes everything. All state is static, and a set `s_domain` is
 * what counts as started.
 */
#include "hotupdate/hot_mgr.h"

#include <fmt/format.h>

#include "hotupdate/attributes.h"
#include "hotupdate/orvix_adaptor.h"
#include "hotupdate/ref_type.h"
#include "hotupdate/slot_filling.h"
#include "hotupdate/type_lookup.h"
#include "platform/core/log_sink.h"
#include "platform/script/script_domain.h"
#include "platform/storage/stream.h"
#include "resources/resource_mgr.h"

using OrvixLogic::OrvixAdaptor;

Ref<RefType> hotMgr::refType;
std::vector<const ScriptClass*> hotMgr::AllTypes;
Ref<BufferStream> hotMgr::DllStream;
std::unordered_set<reflection::Slot*> hotMgr::Fields;
Ref<ScriptDomain> hotMgr::s_domain;
Ref<Object> hotMgr::s_loader;
const ResetHook hotMgr::s_reset(ResetStage::Script, &hotMgr::Close);

namespace {

Bytes ReadModuleResource() {
    auto bytes = ResourceMgr::Instance().LoadBytes(std::string(hotMgr::MODULE_RESOURCE), ResourceCacheType::rctNone);
    if (!bytes) throw ScriptError(fmt::format("The module {} is missing", hotMgr::MODULE_RESOURCE));
    return std::move(*bytes);
}

Ref<ScriptDomain> CreateDomain() {
    const Ref<ScriptDomain> domain = ScriptDomain::Create();
    for (const std::string_view attribute : jov::ATTRIBUTES) {
        domain->RegisterAttribute(std::string(attribute));
    }
    return domain;
}

}  // namespace

void hotMgr::Init(const Ref<Object>& loader) {
    if (IsStarted()) return;
    if (loader) s_loader = loader;
    InitFrom(&ReadModuleResource);
}

void hotMgr::InitFrom(const Delegate<Bytes()>& readModule) {
    if (IsStarted()) return;
    // Set before any module code runs, so that a nested `Init` returns at once. The local
    // reference keeps the domain alive even if the module releases itself during the calls below.
    const Ref<ScriptDomain> domain = s_domain = CreateDomain();
    domain->RegisterRoutineAdaptor();
    OrvixAdaptor::RegisterAdaptors(*domain);
    RunGuarded([&] { LoadModule(readModule); });
    OrvixAdaptor::RegisterDelegates(*domain);
    OrvixAdaptor::RegisterDeclaredDelegates(*domain);
    OrvixAdaptor::RegisterGeneralDelegates(*domain);

    const detail::TypeLookup types(domain->Classes());
    // `refType` is assigned before "Init" is called, so the module can already find its entry
    // object there.
    const Ref<RefType> entry = refType =
        Make<RefType>(OrvixAdaptor::entryClass, types.Find(OrvixAdaptor::entryClass).module);
    ConnectUiReceiver(entry);
    entry->TryInvokeMethod("Init");
    // Comparing with the local domain, not with null, also catches a module that released itself
    // and was started anew inside its "Init".
    if (s_domain != domain) return;  // The module has released itself.

    AllTypes = domain->Classes();
    for (const ScriptClass* type : AllTypes) {
        detail::FillSlots(*type, types, Fields);
    }
    // Comes after the slots are filled, so the classes start with the replacements in place.
    RunMarkedClasses("Init");
}

void hotMgr::ReleaseAll() {
    if (!IsStarted()) return;
    s_loader = nullptr;
    if (const Ref<RefType> entry = refType) entry->TryInvokeMethod("ReleaseAll");
    RunMarkedClasses("Release");
    Close();
}

void hotMgr::LoadModule(const Delegate<Bytes()>& readModule) {
    DllStream = Make<BufferStream>(readModule());
    s_domain->LoadModule(DllStream->Content());
}

void hotMgr::RunMarkedClasses(std::string_view methodName) {
    // The methods are gathered before the first one runs. One of them may call `ReleaseAll`, which
    // clears `AllTypes` and would break a loop over it.
    std::vector<Ref<ScriptMethod>> methods;
    for (const ScriptClass* type : AllTypes) {
        if (!jov::FindAttribute(type->attributes, jov::AUTO_INIT_AND_RELEASE)) continue;
        const Ref<ScriptMethod> method = type->FindMethod(methodName, 0);
        if (!method) continue;
        if (method->isStatic) {
            methods.push_back(method);
        } else {
            LogSink::Error(fmt::format("hot type:{} method:{} not static!", type->fullName, methodName));
        }
    }
    for (const Ref<ScriptMethod>& method : methods) {
        // Guarded one by one, so that an error in one class does not keep the others from their
        // call.
        RunGuarded([&] { method->Invoke(nullptr, {}); });
    }
}

void hotMgr::Close() {
    // Slots are emptied before the domain is let go, so that none still leads into the module.
    // `Fields` is already empty while the loop runs.
    for (reflection::Slot* slot : std::exchange(Fields, {})) {
        slot->Fill(nullptr);
    }
    AllTypes.clear();
    ConnectUiReceiver(nullptr);
    refType = nullptr;
    s_domain = nullptr;
    DllStream = nullptr;
    s_loader = nullptr;
}
