#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"

/// One value of a JSON content file, which knows its place in the file. A value that is not what is asked of it throws
/// a `std::runtime_error` naming that place: "children[2].scale: expected a list of 3 numbers".
class ContentValue {
public:
    /// Comments are allowed; a key given twice and very deep nesting are not. Any thread may call it.
    static ContentValue Parse(std::string_view text);

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsText() const;
    bool IsList() const;
    bool IsObject() const;

    /// For `bool`, `int`, `std::int64_t`, `float`, `double`, `std::string`, the vectors, `Rect`, `Rotation` (Euler
    /// angles) and `Color` ("#rrggbb", "#rrggbbaa" or a list). One number stands for a vector of equal parts.
    template <class T>
    T As() const;

    /// The member `key` as a `T`, or `fallback` when there is none.
    template <class T>
    T Get(std::string_view key, T fallback) const {
        const std::optional<ContentValue> member = Find(key);
        return member ? member->As<T>() : fallback;
    }

    /// The position of this text among `names`.
    int AsChoice(const std::vector<std::string_view>& names) const;

    std::vector<ContentValue> Items() const;
    /// In the file's order.
    std::vector<std::pair<std::string, ContentValue>> Members() const;

    /// Of the member `key`; empty when there is none.
    std::vector<ContentValue> ItemsOf(std::string_view key) const;
    std::vector<std::pair<std::string, ContentValue>> MembersOf(std::string_view key) const;

    std::optional<ContentValue> Find(std::string_view key) const;
    ContentValue At(std::string_view key) const;

    /// Fails for any other member, so that a misspelt key does not go unnoticed.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    /// Every text in this value, at any depth; keys are not among them.
    std::vector<std::string> AllTexts() const;

    /// This value as JSON.
    std::string Dump() const;

    [[noreturn]] void Fail(std::string_view reason) const;

private:
    ContentValue(Ref<const nlohmann::ordered_json> json, std::string place);

    ContentValue Member(std::string_view key, const nlohmann::ordered_json& json) const;
    std::vector<float> Numbers(std::size_t count) const;
    void Expect(bool holds, std::string_view what) const;

    Ref<const nlohmann::ordered_json> m_json;  ///< Shares the whole document.
    std::string m_place;
};
