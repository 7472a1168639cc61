#pragma once

#include "platform/core/signal.h"

enum class PlatformKind { Linux, Windows, MacOs, Android, Ios };

/// What the process runs on, and its pauses and its end.
class Application {
public:
    static PlatformKind Platform();
    static void SetPlatform(PlatformKind platform);

    /// Whether the game runs inside a development tool; false unless set.
    static bool IsEditor();
    static void SetEditor(bool editor);

    /// Whether the game is being played, and not edited; true unless set.
    static bool IsPlaying();
    static void SetPlaying(bool playing);

    /// Asks whoever runs the frames to stop after this one.
    static void RequestQuit();
    static bool IsQuitRequested();

    /// For whoever runs the frames: tells the components and then the signal's handlers, once for each change.
    static void AnnounceQuit();
    static void AnnouncePause(bool paused);

    static Signal<>& Quitting();
    static Signal<bool>& PauseChanged();
};
