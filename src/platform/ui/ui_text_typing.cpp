#include "platform/ui/ui_text_typing.h"

#include <cmath>
#include <vector>

#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/text/unicode.h"
#include "platform/ui/ui_text.h"

/// Those that are playing.
class TextTypings {
public:
    static void Add(Ref<UiTextTyping> typing) { running.push_back(std::move(typing)); }

    static void Advance() {
        const std::vector<Ref<UiTextTyping>> now = running;
        for (const Ref<UiTextTyping>& typing : now) {
            FrameLoop::Guard([&] {
                if (!typing->Advance(FrameClock::Delta(), FrameClock::FrameCount())) std::erase(running, typing);
            });
        }
    }

    static void Reset() { running.clear(); }

private:
    static inline std::vector<Ref<UiTextTyping>> running;
};

namespace {

const FrameHook advanceTypings(FramePhase::Animation, &TextTypings::Advance);
const ResetHook resetTypings(ResetStage::Scenes, &TextTypings::Reset);

/// A tag runs from "<" to the next ">".
bool IsTagAt(const std::u32string& text, std::size_t at) {
    return text[at] == U'<' && text.find(U'>', at) != std::u32string::npos;
}

/// The units that show, tags aside.
int VisibleLength(const std::u32string& text, bool richText) {
    int units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (richText && IsTagAt(text, i)) {
            i = text.find(U'>', i);
            continue;
        }
        units += text[i] > 0xFFFF ? 2 : 1;
    }
    return units;
}

}  // namespace

Ref<UiTextTyping> UiTextTyping::Start(Ref<UiText> text, std::string target, float seconds, bool richText) {
    Ref<UiTextTyping> typing = Make<UiTextTyping>(std::move(text), std::move(target), seconds, richText);
    TextTypings::Add(typing);
    return typing;
}

UiTextTyping::UiTextTyping(Ref<UiText> text, std::string target, float seconds, bool richText)
    : m_text(text),
      m_target(std::move(target)),
      m_seconds(seconds),
      m_startFrame(FrameClock::FrameCount()),
      m_richText(richText) {
    if (Exists(text)) text->SetText({});
}

void UiTextTyping::Kill(bool complete) {
    if (!m_playing) return;
    if (complete) Show(VisibleLength(ToCodePoints(m_target), m_richText));
    m_playing = false;
}

bool UiTextTyping::Advance(float delta, int frame) {
    if (!m_playing || !Exists(m_text.lock())) return m_playing = false;
    if (frame == m_startFrame) return true;
    m_elapsed += delta;
    const int total = VisibleLength(ToCodePoints(m_target), m_richText);
    const bool ended = !(m_elapsed < m_seconds);
    Show(ended ? total : SaturatingCast<int>(std::floor(static_cast<float>(total) * (m_elapsed / m_seconds))));
    if (ended) m_playing = false;
    return m_playing;
}

void UiTextTyping::Show(int length) {
    const Ref<UiText> text = m_text.lock();
    if (!Exists(text)) return;
    const std::u32string target = ToCodePoints(m_target);
    const int total = VisibleLength(target, m_richText);
    std::size_t end = 0;
    int units = 0;
    while (end < target.size()) {
        if (m_richText && IsTagAt(target, end)) {
            if (units >= length && units < total) break;
            end = target.find(U'>', end) + 1;
            continue;
        }
        const int width = target[end] > 0xFFFF ? 2 : 1;
        if (units + width > length) break;
        units += width;
        ++end;
    }
    m_shown = units;
    text->SetText(FromCodePoints(std::u32string_view(target).substr(0, end)));
}
