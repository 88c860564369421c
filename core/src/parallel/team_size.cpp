// The number of threads a parallel loop is given.
#include "parallel/team_size.hpp"

#include <omp.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace quorix::detail {
namespace {

// fork() copies only the thread that calls it. GCC's OpenMP runtime keeps
// its pool of worker threads in a record of the thread that started them,
// and the child inherits that record with the threads gone: a region of more
// than one thread then waits at its first barrier for threads that do not
// exist, forever. A region of one thread does not touch the pool and works.
// The library cannot tell whether the parent's runtime had started a pool
// (any library in the process may have), so in every child forked after the
// library was loaded its loops run on the calling thread alone, with the
// same bits. (LLVM's runtime rebuilds itself in the child; the one thread
// costs speed there, nothing else.) A grandchild inherits the flag.
std::atomic<bool> forked{false};

void MarkForked() { forked.store(true, std::memory_order_relaxed); }

// Registered when the library is loaded, before the process can fork with
// a pool the library started. pthread_atfork fails only for want of memory
// at load; the loops then behave as they would without the handler.
[[maybe_unused]] const int fork_handler_registered = pthread_atfork(nullptr, nullptr, MarkForked);

}  // namespace

int TeamSize(std::uint64_t items, std::uint64_t grain) {
  if (forked.load(std::memory_order_relaxed)) return 1;
  const std::uint64_t wanted = items / grain + (items % grain != 0 ? 1 : 0);
  if (wanted <= 1) return 1;
  const int limit = omp_get_max_threads();
  return wanted < static_cast<std::uint64_t>(limit) ? static_cast<int>(wanted) : limit;
}

}  // namespace quorix::detail
