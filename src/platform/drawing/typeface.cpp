/*
 * Keeps one typeface for each font's instance id, and one default shared by the rest. The cache
 * holds fonts weakly, and the cleanup phase drops the entries of those that are gone.
 */
#include "platform/drawing/typeface.h"

#include <map>

#include "platform/assets/plain_assets.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"

namespace {

struct OpenedFont {
    Weak<Font> font;
    Ref<Typeface> typeface;
};

Ref<Typeface> defaultTypeface;
std::map<ObjectId, OpenedFont> opened;

const FrameHook closeUnloaded(FramePhase::Cleanup, [] {
    std::erase_if(opened, [](const auto& entry) { return !Exists(entry.second.font.lock()); });
});

const ResetHook closeAll(ResetStage::Platform, [] {
    opened.clear();
    defaultTypeface.reset();
});

}  // namespace

Ref<Typeface> Typeface::Of(const Ref<Font>& font) {
    if (!defaultTypeface) defaultTypeface = OpenDefault();
    if (!Exists(font)) return defaultTypeface;

    // The entry starts with the default typeface, so if `Open` throws it stays there, and later
    // calls neither try the file nor log the error again.
    const auto [entry, isNew] = opened.try_emplace(font->InstanceId(), OpenedFont{font, defaultTypeface});
    try {
        if (isNew) entry->second.typeface = Open(font->File());
    } catch (const std::runtime_error& error) {
        LogSink::Error("Cannot use the font " + font->Name() + ": " + error.what());
    }
    return entry->second.typeface;
}
