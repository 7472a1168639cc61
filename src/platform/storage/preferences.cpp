#include "platform/storage/preferences.h"

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/storage/folders.h"
#include "platform/storage/preference_file.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

/// Leaves the other half of the promised second to the disk.
constexpr std::chrono::milliseconds WRITE_INTERVAL{500};

/// The values in memory, and what of them the file still lacks.
class Store {
public:
    bool Has(std::string_view key) const { return m_values.contains(key); }

    template <class T>
    const T* Find(std::string_view key) const {
        const auto entry = m_values.find(key);
        return entry == m_values.end() ? nullptr : std::get_if<T>(&entry->second);
    }

    /// `value` is an int, a float or a text (a `std::string_view`). A key that is there already keeps its entry, and a
    /// text its buffer, since the battle sets some keys on every kill.
    template <class T>
    void Set(std::string_view key, const T& value) {
        const auto entry = m_values.find(key);
        if (entry != m_values.end() && Holds(entry->second, value)) return;
        Put(m_unwritten, key, value);
        Put(m_values, key, value);
    }

    void Remove(std::string_view key) {
        const bool removed = m_values.erase(std::string(key)) > 0;
        // A file that is not open yet may have the key.
        if (removed || !m_file) m_unwritten.insert_or_assign(std::string(key), std::nullopt);
    }

    void Open(const fs::path& path) {
        Commit();
        fs::create_directories(path.parent_path());
        try {
            Load(path);
        } catch (const PreferenceFile::Damaged& damage) {
            const fs::path aside = PreferenceFile::SetAside(path);
            LogSink::Error(fmt::format("{}. The file is kept as {}", damage.what(), aside.string()));
            Load(path);
        }
    }

    void Commit() {
        CollectWrite();
        if (!m_file || m_unwritten.empty()) return;
        m_file->Write(m_unwritten);
        m_unwritten.clear();
    }

    /// Never waits for the disk.
    void WriteInBackgroundIfDue() {
        if (m_write.valid() && m_write.wait_for(Clock::duration::zero()) != std::future_status::ready) return;
        CollectWrite();
        if (!m_file || m_unwritten.empty() || Clock::now() < m_nextWrite) return;
        m_nextWrite = Clock::now() + WRITE_INTERVAL;
        m_write = std::async(std::launch::async, &PreferenceFile::Write, m_file.get(), m_unwritten);
        m_beingWritten = std::exchange(m_unwritten, {});
    }

private:
    template <class T>
    using Stored = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;

    template <class T>
    static bool Holds(const Preference& stored, const T& value) {
        const auto* same = std::get_if<Stored<T>>(&stored);
        return same && *same == value;
    }

    static Preference& ValueIn(Preference& stored) { return stored; }
    static Preference& ValueIn(std::optional<Preference>& stored) { return stored ? *stored : stored.emplace(); }

    template <class Map, class T>
    static void Put(Map& map, std::string_view key, const T& value) {
        const auto entry = map.find(key);
        if (entry == map.end()) {
            map.emplace(std::string(key), Preference(Stored<T>(value)));
            return;
        }
        Preference& stored = ValueIn(entry->second);
        if (auto* same = std::get_if<Stored<T>>(&stored)) {
            *same = value;
        } else {
            stored.template emplace<Stored<T>>(value);
        }
    }

    void Load(const fs::path& path) {
        auto file = std::make_unique<PreferenceFile>(path);
        m_values = file->ReadAll();
        m_file = std::move(file);
        for (const auto& [key, value] : m_unwritten) {
            m_values.erase(key);
            if (value) m_values.emplace(key, *value);
        }
    }

    /// Waits for the worker. What it could not write is owed again, unless it has changed since.
    void CollectWrite() {
        if (!m_write.valid()) return;
        try {
            m_write.get();
            m_lastFailure.clear();
        } catch (const std::exception& failure) {
            m_unwritten.merge(m_beingWritten);
            if (std::exchange(m_lastFailure, failure.what()) != failure.what()) LogSink::Error(failure.what());
        }
        m_beingWritten.clear();
    }

    PreferenceMap m_values;
    PreferenceChanges m_unwritten;
    PreferenceChanges m_beingWritten;
    Clock::time_point m_nextWrite;
    std::string m_lastFailure;  ///< So that a disk that stays full is logged once.
    std::unique_ptr<PreferenceFile> m_file;
    std::future<void> m_write;  ///< The worker has the file while this is valid. Last, so that it is waited for first.
};

Store store;

const FrameHook writeChanges(FramePhase::Cleanup, [] { store.WriteInBackgroundIfDue(); });

const ResetHook closeStore(ResetStage::Platform, [] { std::exchange(store, {}).Commit(); });

}  // namespace

int Preferences::GetInt(std::string_view key, int otherwise) {
    const int* value = store.Find<int>(key);
    return value ? *value : otherwise;
}

float Preferences::GetFloat(std::string_view key, float otherwise) {
    const float* value = store.Find<float>(key);
    return value ? *value : otherwise;
}

std::string Preferences::GetText(std::string_view key, std::string_view otherwise) {
    const std::string* value = store.Find<std::string>(key);
    return value ? *value : std::string(otherwise);
}

void Preferences::SetInt(std::string_view key, int value) {
    store.Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    store.Set(key, value);
}

void Preferences::SetText(std::string_view key, std::string_view value) {
    store.Set(key, value);
}

bool Preferences::Has(std::string_view key) {
    return store.Has(key);
}

void Preferences::Remove(std::string_view key) {
    store.Remove(key);
}

void Preferences::Open(const fs::path& file) {
    store.Open(fs::absolute(file));
}

void Preferences::Open() {
    Open(Folders::Persistent() / "preferences.db");
}

void Preferences::Commit() {
    store.Commit();
}
