#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

/// Threads for work that blocks. A routine never waits for another one: the pool grows when no thread is idle. Any
/// thread may call it. A reset of the process state asks the routines to stop and joins the threads.
namespace BlockingWork {

/// Runs `routine` and then `completion` on a pool thread. An exception of either is logged.
void Run(std::function<void()> routine, std::function<void()> completion = nullptr);

/// Tells the calling routine when the pool wants it to end. Sockets watch it by themselves. Off the pool, never set.
std::stop_token StopToken();

/// The routines that are waiting or running.
std::size_t Unfinished();

}  // namespace BlockingWork
