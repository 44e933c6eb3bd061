#pragma once

// Work split into parts that run side by side on the machine's cores: part 0 on the calling thread, each other
// part on a thread of its own; all parts are done when the call returns. A part for which no thread can be had
// runs on the calling thread, so the work is always done.

#include <functional>

namespace platform {

// Runs part(0) .. part(parts - 1); one part or none runs on the calling thread alone.
void runSideBySide(int parts, const std::function<void(int part)>& part);

// The cores this process may run on: fewer than the machine's when it is bound to some.
int usableCores();

// The parts worth making of `work` items: 1 below `threshold` items, where a thread costs more than it saves;
// else one for each core the process may run on, at most `most`.
int partsFor(long long work, long long threshold, int most);

} // namespace platform
