/*
 * Resolves a material's draw queue, its own first, then the shader's, then the opaque default, and
 * makes copies that share the shader but have their own property table.
 */
#include "platform/assets/material.h"

int Material::Queue() const {
    return m_queue.value_or(m_shader ? m_shader->Settings().queue : OPAQUE_QUEUE);
}

void Material::TakeValuesFrom(const Material& other) {
    m_properties = other.m_properties;
    m_queue = other.m_queue;
}

Ref<Material> Material::Copy() const {
    const Ref<Material> copy = Make<Material>(Name(), m_shader);
    copy->TakeValuesFrom(*this);
    return copy;
}

void Material::Dismantle() {
    m_shader.reset();
    m_properties = {};
}
