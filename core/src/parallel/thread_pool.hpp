// Library-internal: the threads that share the library's parallel loops.
//
// A loop is cut into chunks; the calling thread and up to team - 1 worker
// threads of one pool per process claim them one at a time from an atomic
// counter until none is left. The calling thread takes part from the first
// chunk on and waits only for chunks that a running thread has claimed, so
// a worker that the operating system has not scheduled yet (another process
// holds its core) costs the call nothing: its chunks go to the threads that
// run. Which thread computes a chunk never changes what it writes.
//
// Workers spin for a few tens of microseconds after a loop (a following loop
// finds them awake) and then sleep on a condition variable, so that between
// calls they hold no core.
//
// The pool records the process that made it; in a forked child, where its
// threads do not exist, the first loop makes a new one. No fork handler is
// involved, so it holds whatever the parent ran before the fork.
#ifndef QUORIX_THREAD_POOL_HPP
#define QUORIX_THREAD_POOL_HPP

#include <cstdint>

namespace quorix::detail {

// Computes chunk `chunk` of a loop described by `context`.
using ChunkFunction = void (*)(const void* context, std::uint64_t chunk);

// Calls chunk(context, c) once for every c in [0, chunks), on the calling
// thread and on up to team - 1 workers of the pool, and returns when all are
// done. On the calling thread alone where the team is one thread, where the
// pool is busy with another caller's loop (another thread's call, or a call
// from inside a chunk), or where no worker can be started. `chunk` must not
// throw. chunks < 2^32.
void RunChunks(std::uint64_t chunks, int team, ChunkFunction chunk, const void* context);

// The workers the pool of this process has started so far (none in a fresh
// process or a forked child before its first parallel loop).
int PoolWorkers();

}  // namespace quorix::detail

#endif  // QUORIX_THREAD_POOL_HPP
