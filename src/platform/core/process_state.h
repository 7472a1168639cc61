#pragma once

#include <functional>

/// The order in which process-wide state goes. Each stage may still use the later ones.
enum class ResetStage {
    Threads,   ///< Workers are stopped and joined.
    Scenes,    ///< Scene objects are destroyed, and their components' last calls run.
    Game,      ///< Singletons are dropped and static fields get their first values.
    Script,    ///< The script runtime closes.
    Platform,  ///< Clock, stores, folders and backends.
};

/// Declared once at namespace scope, beside the static state that `reset` puts back.
class ResetHook {
public:
    ResetHook(ResetStage stage, void (*reset)());
};

/// For state that is made on first use: runs `reset` once, in the next reset's `Game` stage, latest first.
void AtNextReset(std::function<void()> reset);

/// Puts all process-wide state back as it was at start. Runs at quit and after every test; main thread only.
void ResetProcessState();
