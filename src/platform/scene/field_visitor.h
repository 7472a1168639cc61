#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"
#include "platform/scene/platform_object.h"

/// Reads or writes the fields that a template sets. Their owner lists them, one line each and always the same ones:
///
///     void Door::DescribeFields(FieldVisitor& fields) {
///         fields.Field("speed", m_speed);
///         fields.Field("hinges", m_hinges);
///     }
///
/// A field is a number, bool, text, enumeration, vector, rotation, colour or rectangle; a `Ref` or `Weak` of a scene
/// object, component or asset; a struct with a `DescribeFields` of its own; or a `std::vector` of any of these.
class FieldVisitor {
public:
    /// A field that has no parts. Every integer type travels as 64 bits.
    using Plain = std::variant<bool*, std::int64_t*, float*, double*, std::string*, Vector2*, Vector3*, Vector4*,
                               Rotation*, Color*, Rect*>;

    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& value) {
        if (!EnterField(name)) return;
        Visit(value);
        Leave();
    }

    /// An enumeration whose values, counted from 0, content may also give by these names.
    template <class Enum>
    requires std::is_enum_v<Enum>
    void Field(std::string_view name, Enum& value, std::initializer_list<std::string_view> valueNames) {
        if (!EnterField(name)) return;
        VisitAsInteger(value, [&](std::int64_t& number) { VisitEnumeration(number, valueNames); });
        Leave();
    }

protected:
    /// False skips the field. Otherwise its value is visited, and then `Leave` is called.
    virtual bool EnterField(std::string_view) { return true; }
    /// Gives the size that the list is to have. Each item is then visited between `EnterItem` and `Leave`.
    virtual std::size_t VisitListSize(std::size_t size) { return size; }
    virtual void EnterItem(std::size_t) {}
    virtual void Leave() {}

    virtual void VisitPlain(Plain value) = 0;
    virtual void VisitEnumeration(std::int64_t& value, std::span<const std::string_view>) { VisitPlain(&value); }
    /// A target that is no `type` leaves the field empty.
    virtual void VisitReference(Ref<PlatformObject>& target, TypeId type) = 0;

private:
    template <class T>
    void Visit(T& value) {
        if constexpr (std::is_constructible_v<Plain, T*>) {
            VisitPlain(&value);
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            VisitAsInteger(value, [this](std::int64_t& number) { VisitPlain(&number); });
        } else {
            value.DescribeFields(*this);
        }
    }

    template <class T>
    void Visit(Ref<T>& reference) {
        Ref<PlatformObject> target = reference;
        VisitReference(target, TypeId::Of<T>());
        if (target != reference) reference = As<T>(target);
    }

    template <class T>
    void Visit(Weak<T>& reference) {
        Ref<T> target = reference.lock();
        Visit(target);
        reference = target;
    }

    template <class T>
    void Visit(std::vector<T>& list) {
        list.resize(VisitListSize(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            EnterItem(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool flag = list[i];
                Visit(flag);
                list[i] = flag;
            } else {
                Visit(list[i]);
            }
            Leave();
        }
    }

    template <class T, class Function>
    static void VisitAsInteger(T& value, Function visit) {
        auto number = static_cast<std::int64_t>(value);
        visit(number);
        value = static_cast<T>(number);
    }
};
