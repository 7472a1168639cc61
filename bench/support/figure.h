#pragma once

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

/// One line of `scripts/bench`. Declared at namespace scope; `measure` runs only when the figure is asked for.
class Figure {
public:
    Figure(std::string name, std::string unit, std::function<double()> measure);
};

/// Wall-clock nanoseconds for one pass of `for (auto _ : state)` in `body`: the best of several runs, since
/// whatever else the machine does can only add time.
double NanosecondsPerIteration(const std::function<void(benchmark::State&)>& body);
