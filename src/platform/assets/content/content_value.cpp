/*
 * Parses JSON text and gives checked, typed access to it through values that remember their place.
 * Parse makes one shared document; Items, Members and Find hand out values that point into it and
 * lengthen the place by an index or a key. The conversions check kind and range before they read,
 * and a failed check ends in Fail, which puts the place before the reason.
 */
#include "platform/assets/content/content_value.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// CollectTexts recurses once for each level, so this also bounds how much stack it takes.
constexpr int MAX_DEPTH = 100;

/// Watches the parser for what it would accept by itself.
class ParseCheck {
public:
    // The parser calls this for each event. Each open object has its own set of keys, pushed at
    // its start and popped at its end, so {"a": {"a": 1}} passes while {"a": 1, "a": 2} throws.
    // Returning true keeps the value in the document.
    bool operator()(int depth, Json::parse_event_t event, const Json& value) {
        if (depth > MAX_DEPTH) throw std::runtime_error("it is nested too deeply");
        if (event == Json::parse_event_t::object_start) m_keysOfOpenObjects.emplace_back();
        if (event == Json::parse_event_t::object_end) m_keysOfOpenObjects.pop_back();
        if (event == Json::parse_event_t::key && !m_keysOfOpenObjects.back().insert(value.get<std::string>()).second) {
            throw std::runtime_error(fmt::format("the key {} is given twice", value.dump()));
        }
        return true;
    }

private:
    std::vector<std::set<std::string>> m_keysOfOpenObjects;
};

// A colour without alpha becomes opaque by the added "ff": "#ff8000" is read as 0xff8000ff and
// gives 1, about 0.5, 0 and 1. A wrong length, a missing "#" or a digit that is not hexadecimal
// gives none.
std::optional<Color> ColorFromHex(std::string text) {
    if (text.size() == std::string_view("#rrggbb").size()) text += "ff";
    if (text.size() != std::string_view("#rrggbbaa").size() || text[0] != '#') return std::nullopt;

    std::uint32_t rgba = 0;
    const char* end = text.data() + text.size();
    // Eight digits fit the 32 bits exactly. Parsing stops at the first character that is no
    // hexadecimal digit, so ending early means a bad text.
    if (std::from_chars(text.data() + 1, end, rgba, 16).ptr != end) return std::nullopt;
    const auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

void CollectTexts(const Json& json, std::vector<std::string>& texts) {
    if (json.is_string()) texts.push_back(json.get<std::string>());
    if (!json.is_structured()) return;
    // Iterating over a JSON object yields its values, which is why keys are not collected.
    for (const Json& part : json) {
        CollectTexts(part, texts);
    }
}

}  // namespace

ContentValue::ContentValue(Ref<const Json> json, std::string place)
    : m_json(std::move(json)), m_place(std::move(place)) {}

ContentValue ContentValue::Parse(std::string_view text) {
    constexpr bool THROW = true, ALLOW_COMMENTS = true;
    return {std::make_shared<const Json>(Json::parse(text, ParseCheck(), THROW, ALLOW_COMMENTS)), ""};
}

bool ContentValue::IsNull() const {
    return m_json->is_null();
}

bool ContentValue::IsBool() const {
    return m_json->is_boolean();
}

bool ContentValue::IsNumber() const {
    return m_json->is_number();
}

bool ContentValue::IsText() const {
    return m_json->is_string();
}

bool ContentValue::IsList() const {
    return m_json->is_array();
}

bool ContentValue::IsObject() const {
    return m_json->is_object();
}

template <>
bool ContentValue::As() const {
    Expect(IsBool(), "true or false");
    return m_json->get<bool>();
}

template <>
std::int64_t ContentValue::As() const {
    // A number written as 2.0 is stored as a floating-point one and is refused here.
    Expect(m_json->is_number_integer(), "a whole number");
    // The parser keeps numbers without a minus sign as unsigned, so 9223372036854775808 gets this
    // far and would turn negative in the conversion below.
    Expect(!m_json->is_number_unsigned() || std::in_range<std::int64_t>(m_json->get<std::uint64_t>()),
           "a smaller number");
    return m_json->get<std::int64_t>();
}

template <>
int ContentValue::As() const {
    Expect(std::in_range<int>(As<std::int64_t>()), "a smaller number");
    return m_json->get<int>();
}

template <>
double ContentValue::As() const {
    Expect(IsNumber(), "a number");
    return m_json->get<double>();
}

template <>
float ContentValue::As() const {
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    Expect(std::abs(As<double>()) <= std::numeric_limits<float>::max(), "a smaller number");
    return m_json->get<float>();
}

template <>
std::string ContentValue::As() const {
    Expect(IsText(), "a text");
    return m_json->get<std::string>();
}

template <>
Vector2 ContentValue::As() const {
    const std::vector<float> parts = Numbers(2);
    return {parts[0], parts[1]};
}

template <>
Vector3 ContentValue::As() const {
    const std::vector<float> parts = Numbers(3);
    return {parts[0], parts[1], parts[2]};
}

template <>
Vector4 ContentValue::As() const {
    const std::vector<float> parts = Numbers(4);
    return {parts[0], parts[1], parts[2], parts[3]};
}

template <>
Rect ContentValue::As() const {
    const std::vector<float> parts = Numbers(4);
    return {parts[0], parts[1], parts[2], parts[3]};
}

template <>
Rotation ContentValue::As() const {
    return Rotation::FromEuler(As<Vector3>());
}

template <>
Color ContentValue::As() const {
    if (IsList()) {
        // Any length but 3 is treated as a colour with alpha, so a list of two fails with a
        // message that asks for 4 numbers. [1, 0.5, 0] gets an alpha of 1.
        const bool hasAlpha = m_json->size() != 3;
        const std::vector<float> parts = Numbers(hasAlpha ? 4 : 3);
        return {parts[0], parts[1], parts[2], hasAlpha ? parts[3] : 1};
    }
    // A lone number is neither list nor text, so it is refused here, although it would do for a
    // vector.
    const std::optional<Color> color = IsText() ? ColorFromHex(As<std::string>()) : std::nullopt;
    Expect(color.has_value(), "a colour such as \"#ff8000\"");
    return *color;
}

int ContentValue::AsChoice(const std::vector<std::string_view>& names) const {
    // A value that is no text counts as not found and gets the same message with the known names.
    // Callers may turn the position into an enumerator, so the order of the names matters.
    const auto found = IsText() ? std::ranges::find(names, As<std::string>()) : names.end();
    if (found == names.end()) Fail(fmt::format("expected one of {}", fmt::join(names, ", ")));
    return static_cast<int>(found - names.begin());
}

std::vector<ContentValue> ContentValue::Items() const {
    Expect(IsList(), "a list");
    std::vector<ContentValue> items;
    for (const Json& item : *m_json) {
        // The pointer shares ownership of the whole document but points at the item, so nothing is
        // copied and the item stays valid after the root value is gone. The size before the push
        // is the item's index: the first gets "[0]".
        items.push_back({Ref<const Json>(m_json, &item), fmt::format("{}[{}]", m_place, items.size())});
    }
    return items;
}

std::vector<std::pair<std::string, ContentValue>> ContentValue::Members() const {
    Expect(IsObject(), "an object");
    std::vector<std::pair<std::string, ContentValue>> members;
    for (auto member = m_json->begin(); member != m_json->end(); ++member) {
        members.emplace_back(member.key(), Member(member.key(), *member));
    }
    return members;
}

std::vector<ContentValue> ContentValue::ItemsOf(std::string_view key) const {
    const std::optional<ContentValue> member = Find(key);
    // Only a missing key gives an empty list. A member that is there but is no list, null
    // included, fails in Items.
    if (!member) return {};
    return member->Items();
}

std::vector<std::pair<std::string, ContentValue>> ContentValue::MembersOf(std::string_view key) const {
    const std::optional<ContentValue> member = Find(key);
    if (!member) return {};
    return member->Members();
}

// A member that holds null counts as found, so Get uses its fallback only when the key is absent.
std::optional<ContentValue> ContentValue::Find(std::string_view key) const {
    Expect(IsObject(), "an object");
    const auto member = m_json->find(std::string(key));
    if (member == m_json->end()) return std::nullopt;
    return Member(key, *member);
}

ContentValue ContentValue::At(std::string_view key) const {
    std::optional<ContentValue> member = Find(key);
    if (!member) Fail(fmt::format("\"{}\" is missing", key));
    return *member;
}

void ContentValue::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : Members()) {
        if (std::ranges::count(keys, key) == 0)
            value.Fail(fmt::format("unknown key; known are {}", fmt::join(keys, ", ")));
    }
}

std::vector<std::string> ContentValue::AllTexts() const {
    std::vector<std::string> texts;
    CollectTexts(*m_json, texts);
    return texts;
}

std::string ContentValue::Dump() const {
    return m_json->dump();
}

void ContentValue::Fail(std::string_view reason) const {
    // The root's place is empty, so its errors consist of the reason alone.
    throw std::runtime_error(m_place.empty() ? std::string(reason) : fmt::format("{}: {}", m_place, reason));
}

// Key "scale" in "children[2]" gets the place "children[2].scale"; at the root there is no dot.
// `json` must be part of this value's document, as its lifetime is tied to m_json.
ContentValue ContentValue::Member(std::string_view key, const Json& json) const {
    return {Ref<const Json>(m_json, &json), fmt::format("{}{}{}", m_place, m_place.empty() ? "" : ".", key)};
}

// A lone 2 asked for three parts gives 2, 2, 2. List items are read as values of their own, so an
// error names the item, such as "scale[1]".
std::vector<float> ContentValue::Numbers(std::size_t count) const {
    if (IsNumber()) return std::vector<float>(count, As<float>());
    if (!IsList() || m_json->size() != count) Fail(fmt::format("expected a list of {} numbers", count));
    std::vector<float> numbers;
    for (const ContentValue& item : Items()) {
        numbers.push_back(item.As<float>());
    }
    return numbers;
}

void ContentValue::Expect(bool holds, std::string_view what) const {
    if (!holds) Fail(fmt::format("expected {}", what));
}
