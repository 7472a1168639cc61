#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/content/content_value.h"
#include "platform/scene/field_visitor.h"

class SceneComponent;

/// Sets a component's fields from JSON; those that it leaves out keep their values. In place of an object of fields,
/// the value of the first field may stand alone, and in place of a list its only item.
class FieldReader : public FieldVisitor {
public:
    using Members = std::vector<std::pair<std::string, ContentValue>>;
    using Resolver = std::function<Ref<PlatformObject>(const ContentValue& value, TypeId type)>;

    explicit FieldReader(Resolver resolve) : m_resolve(std::move(resolve)) {}

    /// Both throw for a value that does not fit its field and for a key that is no field.
    void Read(SceneComponent& component, const ContentValue& value);
    void Read(SceneComponent& component, const ContentValue& place, Members members);

private:
    /// A value that is being read.
    struct Level {
        explicit Level(ContentValue content) : value(std::move(content)) {}

        ContentValue value;
        std::optional<Members> unread;         ///< Set once the value is being read as an object of fields.
        std::vector<std::string_view> fields;  ///< Those asked for so far.
        std::vector<ContentValue> items;
        bool used = false;
    };

    bool EnterField(std::string_view name) override;
    std::size_t VisitListSize(std::size_t size) override;
    void EnterItem(std::size_t index) override;
    void Leave() override;
    void VisitPlain(Plain field) override;
    void VisitEnumeration(std::int64_t& field, std::span<const std::string_view> names) override;
    void VisitReference(Ref<PlatformObject>& target, TypeId type) override;

    void ReadTop(SceneComponent& component);
    const ContentValue& Use();

    Resolver m_resolve;
    std::vector<Level> m_levels;
};
