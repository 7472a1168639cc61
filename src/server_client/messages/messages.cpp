/*
 * Fills the message tables from one included list. Each row of the list becomes a call of `Enter`,
 * which makes the descriptor and files it both under its id in one table and under its name in the
 * common map.
 */
#include "server_client/messages/messages.h"

#include "platform/core/process_state.h"
#include "server_client/message_kinds/message_kinds.h"

namespace Drovik {

namespace {

// The words of the table.
constexpr std::int16_t VARIABLE = Message::VARIABLE_LENGTH;
// clang-format off
#define FREE_FORM -1, {}
// Each of these words is a single argument in the list and turns into two for `Enter`: DECLARED(2,
// 3) gives an `argsType` of 0 and the `argtypes` {2, 3}.
#define DECLARED(...) 0, {__VA_ARGS__}
// clang-format on

template <class Kind>
void Enter(Messages::Table& table, std::uint16_t id, const char* name, std::int16_t length, std::int8_t argsType,
           std::initializer_list<std::uint8_t> argtypes) {
    // Both maps refer to the same descriptor, so a change made through one is seen through the
    // other.
    table[id] = Messages::messages[name] = Make<Kind>(id, name, length, argsType, argtypes);
}

void EmptyMaps() {
    Messages::loginappMessages.clear();
    Messages::baseappMessages.clear();
    Messages::clientMessages.clear();
    Messages::messages.clear();
}

const ResetHook resetMaps(ResetStage::Game, &EmptyMaps);

}  // namespace

Messages::Table Messages::loginappMessages;
Messages::Table Messages::baseappMessages;
Messages::Table Messages::clientMessages;
OrderedMap<std::string, Ref<Message>> Messages::messages;

bool Messages::init() {
#define MESSAGE_KIND(table, id, name, length, arguments) Enter<Message_##name>(table, id, #name, length, arguments);
#include "server_client/messages/message_table.inc"
#undef MESSAGE_KIND
    return true;
}

void Messages::clear() {
    EmptyMaps();
    init();
}

}  // namespace Drovik
