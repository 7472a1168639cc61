#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include <GLES3/gl3.h>

#include "platform/scene/platform_object.h"

namespace gl {

/// Owns one GL object, of the kind that the two functions make and delete.
template <void (*Generate)(GLsizei, GLuint*), void (*Delete)(GLsizei, const GLuint*)>
class Handle {
public:
    Handle() { Generate(1, &m_name); }
    Handle(Handle&& other) noexcept : m_name(std::exchange(other.m_name, 0)) {}
    ~Handle() { Delete(1, &m_name); }

    operator GLuint() const { return m_name; }

private:
    GLuint m_name = 0;
};

using Buffer = Handle<glGenBuffers, glDeleteBuffers>;
using Sampler = Handle<glGenSamplers, glDeleteSamplers>;
using TextureObject = Handle<glGenTextures, glDeleteTextures>;
using VertexArray = Handle<glGenVertexArrays, glDeleteVertexArrays>;

/// A linked pair of shaders.
class Program {
public:
    /// Throws `std::runtime_error` with the driver's log.
    Program(const std::string& vertexSource, const std::string& fragmentSource);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { glDeleteProgram(m_name); }

    void Use() const { glUseProgram(m_name); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_name, name); }

private:
    GLuint m_name;
};

/// The GPU's copies of one kind of asset. `Copy` is made from the asset when that is first drawn.
template <class Copy>
class AssetCopies {
public:
    template <class T>
    const Copy& Of(const Ref<T>& asset) {
        return m_entries.try_emplace(asset->InstanceId(), asset).first->second.copy;
    }

    /// Deletes those whose asset has been unloaded or freed.
    void Sweep() {
        std::erase_if(m_entries, [](const auto& entry) { return !Exists(entry.second.asset.lock()); });
    }

    std::size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        template <class T>
        explicit Entry(const Ref<T>& original) : asset(original), copy(*original) {}

        Weak<PlatformObject> asset;
        Copy copy;
    };

    std::unordered_map<ObjectId, Entry> m_entries;
};

}  // namespace gl
