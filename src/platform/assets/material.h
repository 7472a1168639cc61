#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/assets/shader.h"
#include "platform/assets/texture.h"
#include "platform/math/color.h"

inline constexpr std::string_view MAIN_COLOR_PROPERTY = "_Color";
inline constexpr std::string_view MAIN_TEXTURE_PROPERTY = "_MainTex";

/// Numbers, colours and textures by name. A name that holds nothing, or something else, gives the fallback or null.
struct MaterialProperties {
    float Number(std::string_view name, float fallback = 0) const { return Get(name, fallback); }
    Color GetColor(std::string_view name, Color fallback = Color::WHITE) const { return Get(name, fallback); }
    Ref<Texture> GetTexture(std::string_view name) const { return Get<Ref<Texture>>(name, nullptr); }

    void SetNumber(std::string_view name, float number) { m_values[std::string(name)] = number; }
    void SetColor(std::string_view name, Color color) { m_values[std::string(name)] = color; }
    void SetTexture(std::string_view name, Ref<Texture> texture) { m_values[std::string(name)] = std::move(texture); }

    bool Has(std::string_view name) const { return m_values.contains(name); }
    /// Whether any property's name begins with `prefix`; one lookup.
    bool HasAnyStartingWith(std::string_view prefix) const {
        const auto found = m_values.lower_bound(prefix);
        return found != m_values.end() && found->first.starts_with(prefix);
    }

private:
    template <class T>
    T Get(std::string_view name, T fallback) const {
        const auto found = m_values.find(name);
        const T* value = found == m_values.end() ? nullptr : std::get_if<T>(&found->second);
        return value ? *value : fallback;
    }

    std::map<std::string, std::variant<float, Color, Ref<Texture>>, std::less<>> m_values;
};

/// What a surface looks like: a shader and the values that it draws with.
class Material : public Asset {
public:
    Material(std::string name, Ref<Shader> shader) : Asset(std::move(name)), m_shader(std::move(shader)) {}

    const Ref<Shader>& GetShader() const { return m_shader; }
    void SetShader(Ref<Shader> shader) { m_shader = std::move(shader); }

    MaterialProperties& Properties() { return m_properties; }
    const MaterialProperties& Properties() const { return m_properties; }

    /// White unless set.
    Color MainColor() const { return m_properties.GetColor(MAIN_COLOR_PROPERTY); }
    void SetMainColor(Color color) { m_properties.SetColor(MAIN_COLOR_PROPERTY, color); }
    Ref<Texture> MainTexture() const { return m_properties.GetTexture(MAIN_TEXTURE_PROPERTY); }
    void SetMainTexture(Ref<Texture> texture) { m_properties.SetTexture(MAIN_TEXTURE_PROPERTY, std::move(texture)); }

    /// The shader's, unless set.
    int Queue() const;
    void SetQueue(int queue) { m_queue = queue; }

    /// Takes the other's properties and queue, but not its shader.
    void TakeValuesFrom(const Material& other);
    Ref<Material> Copy() const;

private:
    void Dismantle() override;

    Ref<Shader> m_shader;
    MaterialProperties m_properties;
    std::optional<int> m_queue;
};
