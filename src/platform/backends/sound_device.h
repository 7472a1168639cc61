#pragma once

#include "platform/core/object.h"

/// The machine's sound output. While it exists it takes part in every frame: it plays what the running `SoundSource`s
/// play, at their volumes, and pauses and stops with them. Without it the same game runs silent.
class SoundDevice : public Object {
public:
    /// Throws `std::runtime_error` when the machine has no sound output.
    static Ref<SoundDevice> Open();

    /// How many sources it is playing now.
    virtual int VoiceCount() const = 0;
};
