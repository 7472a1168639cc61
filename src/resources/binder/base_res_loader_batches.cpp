/*
 * Runs batch loads as coroutines: a getter names the target and resource of each index, and a wait
 * follows each loaded item. The getter is also the key under which the running routine is
 * recorded, so a new batch with an equal getter stops the earlier one, whatever its range or kind
 * of resource.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/animation/animator.h"
#include "platform/render/displays.h"
#include "resources/binder/base_res_loader.h"

namespace {

/// `load` is the binder's load of one item, picked from its overloads by the getter's kind.
template <class T, class... Param>
struct Batch {
    using Getter = Delegate<bool(int, Ref<T>&, std::string&, Param&...)>;
    using Load = bool (BaseResLoader::*)(const Ref<T>&, const std::string&, const Param&...);

    static void Start(BaseResLoader& binder, Load load, int start, int end, const Getter& getter, float delayTime) {
        const Delegate<bool(const Ref<T>&, const std::string&, const Param&...)> onLoad(&binder, load);
        binder.StartLoadCoroutine(getter, binder.LoadAsync(start, end, getter, onLoad, delayTime));
    }
};

}  // namespace

void BaseResLoader::LoadMaterialAsync(int start, int end, const OnGetItem<MeshDisplay>& onGetItem, float delayTime) {
    Batch<MeshDisplay>::Start(*this, &BaseResLoader::LoadMaterial, start, end, onGetItem, delayTime);
}

void BaseResLoader::LoadMaterialAsync(int start, int end, const OnGetItem<SpriteDisplay>& onGetItem, float delayTime) {
    Batch<SpriteDisplay>::Start(*this, &BaseResLoader::LoadMaterial, start, end, onGetItem, delayTime);
}

void BaseResLoader::LoadMainTextureAsync(int start, int end, const OnGetItem<MeshDisplay>& onGetItem, float delayTime) {
    Batch<MeshDisplay>::Start(*this, &BaseResLoader::LoadMainTexture, start, end, onGetItem, delayTime);
}

void BaseResLoader::LoadFontAsync(int start, int end, const OnGetItem<TextDisplay>& onGetItem, float delayTime) {
    Batch<TextDisplay>::Start(*this, &BaseResLoader::LoadFont, start, end, onGetItem, delayTime);
}

void BaseResLoader::LoadAniControllerAsync(int start, int end, const OnGetItem<Animator>& onGetItem, float delayTime) {
    Batch<Animator>::Start(*this, &BaseResLoader::LoadAniController, start, end, onGetItem, delayTime);
}

void BaseResLoader::LoadSpriteAsync(int start, int end, const OnGetItem1<SpriteDisplay>& onGetItem, float delayTime) {
    // The extra std::string selects the overload with a sprite name, which returns false for an
    // empty one.
    Batch<SpriteDisplay, std::string>::Start(*this, &BaseResLoader::LoadSprite, start, end, onGetItem, delayTime);
}

Routine BaseResLoader::StartLoadCoroutine(const GetterKey& key, const Routine& routine) {
    if (!key || !routine) return {};
    StopLoadCoroutine(key);

    // Recorded first, since its first step runs inside the start and may already end or stop it.
    m_EvtCoroutineMap.emplace_back(key, routine);
    const Routine started = StartRoutine(routine);
    if (!started) routine.Stop();
    // Also drops the new record if the routine finished inside the start, as a batch with an
    // invalid range does without reaching its own StopLoadCoroutine.
    std::erase_if(m_EvtCoroutineMap, [](const auto& record) { return record.second.IsDone(); });
    return started;
}

void BaseResLoader::StopLoadCoroutine(const GetterKey& key) {
    const auto record = std::ranges::find(m_EvtCoroutineMap, key, &std::pair<GetterKey, Routine>::first);
    if (record == m_EvtCoroutineMap.end()) return;
    // Copied out because the erase invalidates the record. Erasing before the stop means the map
    // no longer lists the routine when it ends.
    const Routine routine = record->second;
    m_EvtCoroutineMap.erase(record);
    routine.Stop();
}

void BaseResLoader::StopAllLoadCoroutines() {
    // The map is emptied before the loop, so a stop that reaches back into it cannot disturb the
    // iteration.
    for (const auto& [key, routine] : std::exchange(m_EvtCoroutineMap, {})) {
        routine.Stop();
    }
}

// Key and delegate come by value so that the coroutine's frame holds them after the caller is
// gone. Both ends count: 2 to 4 loads 2, 3 and 4.
Routine BaseResLoader::RunBatch(int start, int end, GetterKey key, Delegate<bool(int)> loadItem, float delayTime) {
    if (start < 0 || end < start || !loadItem) co_return;

    // Zero, negative and NaN delays fail this test and wait for the end of the frame instead.
    const bool hasDelay = delayTime > std::numeric_limits<float>::denorm_min();
    const Wait wait = hasDelay ? Wait::Seconds(delayTime) : Wait::EndOfFrame();
    // The 64-bit index can step past an end of INT_MAX, where an int would overflow.
    for (std::int64_t index = start; index <= end; ++index) {
        if (!loadItem(static_cast<int>(index))) break;
        co_await wait;
    }
    StopLoadCoroutine(key);
}
