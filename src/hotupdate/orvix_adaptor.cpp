#include "hotupdate/orvix_adaptor.h"

#include <cstdint>
#include <vector>

#include "battle/map_events.h"
#include "battle/unit_entity.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_behavior.h"
#include "config/enums/item_enums.h"
#include "config/records/mail_key.h"
#include "config/records/monster_data.h"
#include "config/tables/config_data.h"
#include "platform/math/vector.h"
#include "platform/net/http_fetch.h"
#include "platform/reflection/registry.h"
#include "platform/script/script_domain.h"
#include "platform/storage/stream.h"
#include "progression/inventory/tower_item_relative_data.h"
#include "runestones/rune_stone.h"

namespace OrvixLogic {
namespace {

using std::int16_t, std::int64_t, std::int8_t, std::uint16_t, std::uint32_t, std::uint64_t, std::uint8_t;
using Text = const std::string&;
using Anything = const Any&;
using OfModule = Ref<reflection::ModuleObject>;
using Grouping = std::pair<int, std::vector<OfModule>>;

/// One entry of a list that the game spells in more than one way.
template <class... Signatures>
struct SpelledAs {};

template <class Entry>
struct Kind {
    static void Register(ScriptDomain& domain) { domain.RegisterDelegateKind<Entry>(); }
};

template <class... Signatures>
struct Kind<SpelledAs<Signatures...>> {
    static void Register(ScriptDomain& domain) { (domain.RegisterDelegateKind<Signatures>(), ...); }
};

/// In the order given.
template <class... Entries>
void RegisterKinds(ScriptDomain& domain) {
    (Kind<Entries>::Register(domain), ...);
}

}  // namespace

void OrvixAdaptor::RegisterAdaptors(ScriptDomain& domain) {
    for (const reflection::AdaptorFactory* factory : reflection::AdaptorFactories()) {
        domain.RegisterAdaptor(*factory);
    }
}

// In this game a comparison, a predicate, a tween's callback or a request's completion is the `Delegate` of its shape,
// and a module function made into one already calls through with the arguments in order and gives back its result
// unchanged. So each conversion of the list registers the shape it converts to, and needs no converter of its own.
void OrvixAdaptor::RegisterDelegates(ScriptDomain& domain) {
    // clang-format off
    RegisterKinds<void(bool, int, Text),
                  void(int, Text),
                  void(std::string, std::string),                              // the host's advert error
                  void(Text, bool),
                  void(uint32_t, Text),
                  void(uint32_t, uint32_t),                                    // reqReborn
                  void(uint64_t, uint8_t, uint32_t),
                  void(int8_t, uint32_t),                                      // reqMergeWeapon
                  void(uint8_t, uint32_t),                                     // reqUseSkill
                  void(uint32_t, uint32_t, uint64_t),                          // ntfSycnStageInfo
                  void(Vector3, Vector3),
                  uint8_t(),
                  int64_t(),                                                   // server_ms_time
                  uint32_t(),                                                  // diamond and the other counts
                  bool(OfModule),
                  bool(OfModule),                                              // a predicate over module objects
                  void(uint64_t, uint8_t, uint32_t, uint32_t),                 // reqUpLevelWeapon
                  int(MailKey, MailKey),
                  void(int, int),                                              // reqUpLevelArtifact
                  void(EMapChangedType, Any),                                  // the map changes
                  void(EMapChangedType, int),                                  // the map loads
                  void(DamageDetail&),                                         // before a monster's damage
                  void(DamageDetail&, Value, Value),                           // after it
                  SpelledAs<void(const Ref<UnitEntity>&), void(UnitEntity&)>,  // a death; before a destroy
                  void(MonsterBehavior&, Value),                               // a heal or loss
                  void(),                                                      // a tween's completion
                  int(MailKey, MailKey),                                       // a comparison of mail keys
                  void(UTowerItemRelativeData&),                               // a walk of the tower-item tree
                  bool(UTowerItemRelativeData&),                               // a search of it
                  int(MonsterData&, MonsterData&),
                  int(MonsterData&, MonsterData&),                             // a comparison of monster records
                  Ref<OrvixStatic::ConfigBase>(),                              // a table's row factory
                  void(HttpFetch*, const HttpReply*),
                  void(OfModule, OfModule),
                  void(HttpFetch*, const HttpReply*),                          // a request's completion
                  int(),                                                       // a tween's getter
                  void(int),                                                   // a tween's setter
                  int(const Ref<RuneStone>&, const Ref<RuneStone>&),
                  int(const Ref<RuneStone>&, const Ref<RuneStone>&),           // a comparison of rune stones
                  void(int, int, EItemQuality),                                // a rune-stone effector's Add
                  void(Anything, Anything)>(domain);                           // a plain event handler
    // clang-format on
}

void OrvixAdaptor::RegisterDeclaredDelegates(ScriptDomain& domain) {
    for (const reflection::Type* type : reflection::AllTypes()) {
        if (type->kind == reflection::Kind::Delegate) domain.RegisterDelegateType(TypeId(*type->native));
    }
}

void OrvixAdaptor::RegisterGeneralDelegates(ScriptDomain& domain) {
    RegisterKinds<void(OfModule), OfModule(), void(OfModule, OfModule, bool), int(OfModule, OfModule),
                  Grouping(Grouping), int(OfModule, OfModule), void(), void(Anything), void(const std::vector<Any>&),
                  void(int64_t), void(uint64_t), void(int), void(uint32_t), void(int16_t), void(uint16_t), void(char),
                  void(Text), void(Anything, Anything), void(int, Anything), void(int64_t, Anything),
                  void(Text, Anything), bool(), Ref<Stream>(), Any(Stream&), Any(Anything), bool(Stream&), int(Stream&),
                  std::string(Stream&), int64_t(Stream&), uint32_t(Stream&), std::vector<OfModule>(OfModule, OfModule),
                  bool(Action, Text)>(domain);
}

}  // namespace OrvixLogic
