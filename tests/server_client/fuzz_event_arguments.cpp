// The server's events as the module fires them after decoding a message: each event of a logged-in game's managers,
// with arguments of the handler's own types whose values, down to the fields of the records in lists, are any.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflection/registry.h"
#include "server_client/event.h"
#include "support/battle_fixture.h"
#include "support/fuzz_entry.h"

using namespace reflection;

namespace {

constexpr int DEEPEST = 3;
constexpr int LONGEST_LIST = 6;

Box MakeValue(const Type& type, FuzzCursor& cursor, int depth);

/// A new object of a class with a constructor of no parameters, each field that can be written made up. Null for a
/// class without one.
Box MakeObject(const Class& type, FuzzCursor& cursor, int depth) {
    const auto constructors = type.Constructors();
    const auto plain = std::ranges::find_if(constructors, [](const Operation& op) { return op.Parameters().empty(); });
    if (plain == constructors.end() || !plain->thunk) return nullptr;
    Box object = plain->Construct(nullptr, 0);
    for (const Class* owner = &type; owner; owner = owner->bases.empty() ? nullptr : owner->bases.front().type) {
        for (const Field& field : owner->fields) {
            if (field.IsStatic() || field.readOnly || !field.type->value.assign) continue;
            if (const Box value = MakeValue(*field.type, cursor, depth + 1)) {
                field.type->value.assign(field.Address(type.Upcast(object.get(), *owner)), value.get());
            }
        }
    }
    return object;
}

/// A value of `type` from the cursor's bytes; null for a kind that the server's events do not carry.
Box MakeValue(const Type& type, FuzzCursor& cursor, int depth) {
    if (depth > DEEPEST || !type.value.construct) return nullptr;
    switch (type.kind) {
        case Kind::Bool: {
            Box value = type.New();
            *static_cast<bool*>(value.get()) = cursor.Byte() & 1;
            return value;
        }
        case Kind::Char:
        case Kind::Int8:
        case Kind::UInt8:
        case Kind::Int16:
        case Kind::UInt16:
        case Kind::Int32:
        case Kind::UInt32:
        case Kind::Int64:
        case Kind::UInt64:
        case Kind::Float:
        case Kind::Double:
        case Kind::Enum: {
            Box value = type.New();
            cursor.Fill(value.get(), type.value.size);
            return value;
        }
        case Kind::String: {
            Box value = type.New();
            auto& text = *static_cast<std::string*>(value.get());
            for (int length = cursor.Byte() % 12; length > 0; --length) {
                text += static_cast<char>(cursor.Byte());
            }
            return value;
        }
        case Kind::List: {
            const auto& list = type.As<ListType>();
            if (!list.insert) return nullptr;
            Box value = type.New();
            for (int count = cursor.Byte() % LONGEST_LIST, index = 0; index < count; ++index) {
                const Box element = MakeValue(*list.element, cursor, depth + 1);
                if (!element) return nullptr;
                list.insert(value.get(), static_cast<std::size_t>(index), element.get());
            }
            return value;
        }
        case Kind::Ref: {
            const auto& pointer = type.As<PointerType>();
            Box value = type.New();
            if (cursor.Byte() % 8 == 0 || !pointer.target->IsClassOrStruct()) return value;  // Null.
            const Box target = MakeObject(static_cast<const Class&>(*pointer.target), cursor, depth);
            if (!target) return nullptr;
            pointer.set(value.get(), target);
            return value;
        }
        default: return nullptr;
    }
}

/// The arguments of the handler's parameters, as the module's decoding would type them; nothing for a handler whose
/// parameters cannot all be made.
std::optional<std::vector<Any>> MakeArguments(const Operation& handler, FuzzCursor& cursor) {
    std::vector<Any> arguments;
    for (const Parameter& parameter : handler.Parameters()) {
        const Box value = MakeValue(*parameter.type, cursor, 0);
        if (!value || !parameter.type->native) return std::nullopt;
        arguments.emplace_back(*parameter.type->native, value);
    }
    return arguments;
}

/// Each event that has a listener, with one of the described methods of that name.
std::vector<std::pair<std::string, const Operation*>> ServerEvents() {
    std::map<std::string, const Operation*> events;
    for (const Type* type : AllTypes()) {
        if (!type->IsClassOrStruct()) continue;
        for (const Operation& operation : static_cast<const Class*>(type)->operations) {
            if (operation.role == Operation::Role::Instance && Drovik::Event::hasRegisterOut(operation.name)) {
                events.try_emplace(operation.name, &operation);
            }
        }
    }
    return {events.begin(), events.end()};
}

/// Logs in, delivers the events, and logs out. Each step's first byte chooses an event; its arguments follow. A short
/// frame of the battle runs after each.
void Play(BattleFixture& battle, FuzzInput input) {
    battle.Login();
    const auto events = ServerEvents();
    FUZZ_EXPECT(!events.empty());
    FuzzCursor cursor(input);
    for (int step = 0; step < 16 && !cursor.Empty() && !events.empty(); ++step) {
        const auto& [name, handler] = events[cursor.Byte() % events.size()];
        if (const auto arguments = MakeArguments(*handler, cursor)) BattleFixture::Deliver(name, *arguments);
        battle.Frame(0.1f);
    }
    battle.Logout();
}

#ifdef ORVIX_FUZZER
/// The content takes a second to pack, so one battle serves every input. It lasts until the process ends, whose scene
/// it holds; the leak check is for the test, which resets after each input.
BattleFixture& TheBattle() {
    static BattleFixture& battle = *[] {
        auto* made = new BattleFixture;
        made->tables.LoadSample();
        return made;
    }();
    return battle;
}
#endif

}  // namespace

#ifdef ORVIX_FUZZER
ORVIX_FUZZ_PREPARE {
    TheBattle();
}
#endif

ORVIX_FUZZ_TARGET(server_client, event_arguments) {
#ifdef ORVIX_FUZZER
    Play(TheBattle(), input);
#else
    BattleFixture battle;
    battle.tables.LoadSample();
    Play(battle, input);
#endif
}
