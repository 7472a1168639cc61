#pragma once

/// The whole program, from its command line to its exit status. Leaves the process state reset.
int RunGame(int argc, const char* const* argv);
