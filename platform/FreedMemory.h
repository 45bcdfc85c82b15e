#pragma once

namespace rodad {

// glibc keeps what a thread frees in that thread's own pool, and raises its threshold for
// serving large blocks from the pools each time one is freed: after a batch of decodes on
// worker threads the process stays hundreds of megabytes larger than what it holds. Fewer
// pools and a fixed threshold keep large buffers out of them; set once, before the first
// decode, from any thread.
void limitAllocatorPools();

// Hands the pages freed in every pool back to the system; for the end of a batch of work.
void returnFreedMemory();

} // namespace rodad
