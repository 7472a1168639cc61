/*
 * Sets a component's fields from JSON by acting as the visitor to which the component describes
 * them. Each field or list item entered puts a level on a stack, and Leave checks the top level
 * and removes it. A level is consumed either by taking members out of its object or through Use;
 * what nobody took makes Leave fail.
 */
#include "platform/assets/content/field_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/scene/scene_component.h"

void FieldReader::Read(SceneComponent& component, const ContentValue& value) {
    if (value.IsObject()) return Read(component, value, value.Members());
    m_levels = {Level(value)};
    ReadTop(component);
}

void FieldReader::Read(SceneComponent& component, const ContentValue& place, Members members) {
    // Taken out here, so that Leave does not report it as an unknown field.
    if (const auto enabled = std::ranges::find(members, "enabled", &Members::value_type::first);
        enabled != members.end()) {
        component.SetEnabled(enabled->second.As<bool>());
        members.erase(enabled);
    }
    m_levels = {Level(place)};
    // Set in advance, so that EnterField takes from these members and not from all that `place`
    // holds.
    m_levels.back().unread = std::move(members);
    ReadTop(component);
}

void FieldReader::ReadTop(SceneComponent& component) {
    component.DescribeFields(*this);
    Leave();
}

bool FieldReader::EnterField(std::string_view name) {
    Level& level = m_levels.back();
    level.fields.push_back(name);
    if (!level.value.IsObject()) {
        // The first field asked for takes a lone value; later ones are told that they are absent.
        if (level.used) return false;
        m_levels.push_back(Level(Use()));
        return true;
    }

    if (!level.unread) level.unread = level.value.Members();
    const auto member = std::ranges::find(*level.unread, name, &Members::value_type::first);
    if (member == level.unread->end()) return false;
    Level next(member->second);
    // Erased before the push, which may move the levels and leave `level` dangling.
    level.unread->erase(member);
    m_levels.push_back(std::move(next));
    return true;
}

std::size_t FieldReader::VisitListSize(std::size_t) {
    const ContentValue& value = Use();
    m_levels.back().items = value.IsList() ? value.Items() : std::vector{value};
    return m_levels.back().items.size();
}

void FieldReader::EnterItem(std::size_t index) {
    m_levels.push_back(Level(m_levels.back().items[index]));
}

void FieldReader::Leave() {
    const Level& level = m_levels.back();
    if (level.unread && !level.unread->empty()) {
        level.unread->front().second.Fail(fmt::format("unknown field; known are {}", fmt::join(level.fields, ", ")));
    }
    if (!level.unread && !level.used) level.value.Fail("there is no field to take this value");
    m_levels.pop_back();
}

void FieldReader::VisitPlain(Plain field) {
    std::visit([this]<class T>(T* target) { *target = Use().As<T>(); }, field);
}

void FieldReader::VisitEnumeration(std::int64_t& field, std::span<const std::string_view> names) {
    const ContentValue& value = Use();
    // A number that is no valid index, such as 7 for three names, goes to AsChoice, which fails
    // and lists the names.
    const bool isIndex = value.IsNumber() && value.As<int>() >= 0 && value.As<int>() < std::ssize(names);
    field = isIndex ? value.As<int>() : value.AsChoice({names.begin(), names.end()});
}

void FieldReader::VisitReference(Ref<PlatformObject>& target, TypeId type) {
    target = m_resolve(Use(), type);
}

const ContentValue& FieldReader::Use() {
    m_levels.back().used = true;
    return m_levels.back().value;
}
