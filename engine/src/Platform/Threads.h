#pragma once
// Processor affinity of the calling thread.

namespace Platform {

// The number of processors this process may run on (at least 1).
int usableProcessorCount();

// Keeps the calling thread on the n-th (from 1) of the processors this process may use; nothing
// when there is no such processor.
void pinCurrentThreadToProcessor(int n);

} // namespace Platform
