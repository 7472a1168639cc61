#include "hotupdate/orvix_adaptor.h"

#include <cstdint>
#include <vector>

#include "config/enums/item_enums.h"
#include "config/records/mail_key.h"
#include "config/records/monster_data.h"
#include "config/tables/config_data.h"
#include "platform/math/vector.h"
#include "platform/reflection/registry.h"
#include "platform/script/script_domain.h"
#include "platform/storage/stream.h"

namespace OrvixLogic {
namespace {

using std::int16_t, std::int64_t, std::int8_t, std::uint16_t, std::uint32_t, std::uint64_t, std::uint8_t;
using Text = const std::string&;
using Anything = const Any&;
using OfModule = Ref<reflection::ModuleObject>;
using Grouping = std::pair<int, std::vector<OfModule>>;

}  // namespace

void OrvixAdaptor::RegisterAdaptors(ScriptDomain& domain) {
    for (const reflection::AdaptorFactory* factory : reflection::AdaptorFactories()) {
        domain.RegisterAdaptor(*factory);
    }
}

// A comparison, a predicate or a tween's callback is the `Delegate` of its shape, so none of them needs a converter.
void OrvixAdaptor::RegisterDelegates(ScriptDomain& domain) {
    domain.RegisterDelegateKind<void(bool, int, Text)>();
    domain.RegisterDelegateKind<void(int, Text)>();
    domain.RegisterDelegateKind<void(Text, Text)>();
    domain.RegisterDelegateKind<void(Text, bool)>();
    domain.RegisterDelegateKind<void(uint32_t, Text)>();
    domain.RegisterDelegateKind<void(uint32_t, uint32_t)>();
    domain.RegisterDelegateKind<void(uint64_t, uint8_t, uint32_t)>();
    domain.RegisterDelegateKind<void(int8_t, uint32_t)>();
    domain.RegisterDelegateKind<void(uint8_t, uint32_t)>();
    domain.RegisterDelegateKind<void(uint32_t, uint32_t, uint64_t)>();
    domain.RegisterDelegateKind<void(Vector3, Vector3)>();
    domain.RegisterDelegateKind<uint8_t()>();
    domain.RegisterDelegateKind<int64_t()>();
    domain.RegisterDelegateKind<uint32_t()>();
    domain.RegisterDelegateKind<bool(OfModule)>();
    domain.RegisterDelegateKind<void(uint64_t, uint8_t, uint32_t, uint32_t)>();
    domain.RegisterDelegateKind<int(MailKey, MailKey)>();
    domain.RegisterDelegateKind<void(int, int)>();
    domain.RegisterDelegateKind<void()>();
    domain.RegisterDelegateKind<int(MonsterData&, MonsterData&)>();
    domain.RegisterDelegateKind<Ref<OrvixStatic::ConfigBase>()>();
    domain.RegisterDelegateKind<void(OfModule, OfModule)>();
    domain.RegisterDelegateKind<int()>();
    domain.RegisterDelegateKind<void(int)>();
    domain.RegisterDelegateKind<void(int, int, EItemQuality)>();
    domain.RegisterDelegateKind<void(Anything, Anything)>();
}

void OrvixAdaptor::RegisterDeclaredDelegates(ScriptDomain& domain) {
    for (const reflection::Type* type : reflection::AllTypes()) {
        if (type->kind == reflection::Kind::Delegate) domain.RegisterDelegateType(TypeId(*type->native));
    }
}

void OrvixAdaptor::RegisterGeneralDelegates(ScriptDomain& domain) {
    domain.RegisterDelegateKind<void(OfModule)>();
    domain.RegisterDelegateKind<OfModule()>();
    domain.RegisterDelegateKind<void(OfModule, OfModule, bool)>();
    domain.RegisterDelegateKind<int(OfModule, OfModule)>();
    domain.RegisterDelegateKind<Grouping(Grouping)>();
    domain.RegisterDelegateKind<void()>();
    domain.RegisterDelegateKind<void(Anything)>();
    domain.RegisterDelegateKind<void(const std::vector<Any>&)>();
    domain.RegisterDelegateKind<void(int64_t)>();
    domain.RegisterDelegateKind<void(uint64_t)>();
    domain.RegisterDelegateKind<void(int)>();
    domain.RegisterDelegateKind<void(uint32_t)>();
    domain.RegisterDelegateKind<void(int16_t)>();
    domain.RegisterDelegateKind<void(uint16_t)>();
    domain.RegisterDelegateKind<void(char)>();
    domain.RegisterDelegateKind<void(Text)>();
    domain.RegisterDelegateKind<void(Anything, Anything)>();
    domain.RegisterDelegateKind<void(int, Anything)>();
    domain.RegisterDelegateKind<void(int64_t, Anything)>();
    domain.RegisterDelegateKind<void(Text, Anything)>();
    domain.RegisterDelegateKind<bool()>();
    domain.RegisterDelegateKind<Ref<Stream>()>();
    domain.RegisterDelegateKind<Any(Stream&)>();
    domain.RegisterDelegateKind<Any(Anything)>();
    domain.RegisterDelegateKind<bool(Stream&)>();
    domain.RegisterDelegateKind<int(Stream&)>();
    domain.RegisterDelegateKind<std::string(Stream&)>();
    domain.RegisterDelegateKind<int64_t(Stream&)>();
    domain.RegisterDelegateKind<uint32_t(Stream&)>();
    domain.RegisterDelegateKind<std::vector<OfModule>(OfModule, OfModule)>();
    domain.RegisterDelegateKind<bool(Action, Text)>();
}

}  // namespace OrvixLogic
