#include "server/game/call_values.h"

#include <stdexcept>

#include <fmt/format.h>

#include "server_client/messages/bundle.h"

namespace sample {

namespace {

constexpr int MAX_DEPTH = 32;

void WriteText(Drovik::Bundle& bundle, const std::string& text) {
    bundle.writeBlob(AsBytes(text));
}

/// The bytes as they are: a text need not be UTF-8.
std::string ReadText(Drovik::MemoryStream& body) {
    const Bytes bytes = body.readBlob();
    return std::string(AsText(bytes));
}

void WriteValue(Drovik::Bundle& bundle, const CallValue& value) {
    struct Writer {
        Drovik::Bundle& bundle;
        void operator()(std::monostate) const { bundle.writeUint8(CallValue::NIL); }
        void operator()(bool flag) const { bundle.writeUint8(flag ? CallValue::TRUE : CallValue::FALSE); }
        void operator()(std::int64_t number) const {
            bundle.writeUint8(CallValue::INTEGER);
            bundle.writeInt64(number);
        }
        void operator()(double number) const {
            bundle.writeUint8(CallValue::NUMBER);
            bundle.writeDouble(number);
        }
        void operator()(const std::string& text) const {
            bundle.writeUint8(CallValue::TEXT);
            WriteText(bundle, text);
        }
        void operator()(const CallList& list) const {
            bundle.writeUint8(CallValue::LIST);
            bundle.writeUint32(static_cast<std::uint32_t>(list.size()));
            for (const CallValue& item : list) {
                WriteValue(bundle, item);
            }
        }
        void operator()(const CallRecord& record) const {
            bundle.writeUint8(CallValue::RECORD);
            bundle.writeUint32(static_cast<std::uint32_t>(record.size()));
            for (const auto& [name, item] : record) {
                WriteText(bundle, name);
                WriteValue(bundle, item);
            }
        }
    };
    std::visit(Writer{bundle}, value.value);
}

/// A count of items, each of which takes at least one byte: more than the body holds is a lie.
std::uint32_t ReadCount(Drovik::MemoryStream& body) {
    const std::uint32_t count = body.readUint32();
    if (count > body.length()) throw std::out_of_range(fmt::format("A count of {} passes the body's end", count));
    return count;
}

CallValue ReadValue(Drovik::MemoryStream& body, int depth) {
    if (depth > MAX_DEPTH) throw std::out_of_range("The values nest too deep");
    switch (const std::uint8_t tag = body.readUint8()) {
        case CallValue::NIL: return {};
        case CallValue::FALSE: return false;
        case CallValue::TRUE: return true;
        case CallValue::INTEGER: return body.readInt64();
        case CallValue::NUMBER: return body.readDouble();
        case CallValue::TEXT: return ReadText(body);
        case CallValue::LIST: {
            CallList list(ReadCount(body));
            for (CallValue& item : list) {
                item = ReadValue(body, depth + 1);
            }
            return list;
        }
        case CallValue::RECORD: {
            CallRecord record(ReadCount(body));
            for (auto& [name, item] : record) {
                name = ReadText(body);
                item = ReadValue(body, depth + 1);
            }
            return record;
        }
        default: throw std::invalid_argument(fmt::format("Unknown value tag {}", tag));
    }
}

}  // namespace

void WriteCallValues(Drovik::Bundle& bundle, const CallList& values) {
    for (const CallValue& value : values) {
        WriteValue(bundle, value);
    }
}

CallList ReadCallValues(Drovik::MemoryStream& body) {
    CallList values;
    while (body.length() > 0) {
        values.push_back(ReadValue(body, 0));
    }
    return values;
}

}  // namespace sample
