// Library-internal: a loop over [0, count) shared by a team of threads.
//
// ParallelFor(count, team, body) calls body(begin, end) on disjoint
// stretches that cover [0, count), each on one thread of the calling thread
// and the pool's workers (thread_pool.hpp). The stretches are fixed by
// count and team alone, about kChunksPerThread per thread of the team, so
// that a thread that starts late or is descheduled leaves its share to the
// others; each is a multiple of `cut` long (but the last), for loops that
// keep vectors of `cut` elements whole. The team comes from TeamSize
// (team_size.hpp); a team of one is a plain call body(0, count).
#ifndef QUORIX_PARALLEL_FOR_HPP
#define QUORIX_PARALLEL_FOR_HPP

#include <cstdint>

#include "parallel/thread_pool.hpp"

namespace quorix::detail {

// Enough chunks that a thread missing for a whole loop costs the others
// about a quarter of its share more each, few enough that the chunks'
// claims and their starts (a vector unit's set-up, a run cut in two) cost
// little. Measured on a quiet 15-core machine back to back
// (bench/compare_builds.py against the OpenMP regions of before): 16 chunks
// per thread made roots_legendre(10^4) and (10^5) 2.2x and 2.6x slower on
// the default team, 8 chunks 1.7x and 1.4x, 4 chunks 1.3x and 1.03x; with
// 4, twice as many busy processes as cores still leave the default team at
// 0.15-0.37x of one thread (bench/oversubscribed.py).
constexpr std::uint64_t kChunksPerThread = 4;

// The length of each chunk of a loop of `count` items on `team` threads,
// a multiple of `cut`.
inline std::uint64_t ChunkLength(std::uint64_t count, int team, std::uint64_t cut) {
  const std::uint64_t pieces = static_cast<std::uint64_t>(team) * kChunksPerThread;
  const std::uint64_t length = count / pieces + (count % pieces != 0 ? 1 : 0);
  return (length / cut + (length % cut != 0 ? 1 : 0)) * cut;
}

template <class Body>
void ParallelFor(std::uint64_t count, int team, std::uint64_t cut, const Body& body) {
  if (count == 0) return;
  if (team <= 1) return body(std::uint64_t{0}, count);
  struct Loop {
    std::uint64_t count;
    std::uint64_t length;
    const Body* body;
  };
  const Loop loop{count, ChunkLength(count, team, cut), &body};
  const auto chunk = [](const void* context, std::uint64_t c) {
    const Loop& l = *static_cast<const Loop*>(context);
    const std::uint64_t begin = c * l.length;
    const std::uint64_t end = l.count - begin < l.length ? l.count : begin + l.length;
    (*l.body)(begin, end);
  };
  RunChunks(count / loop.length + (count % loop.length != 0 ? 1 : 0), team, chunk, &loop);
}

template <class Body>
void ParallelFor(std::uint64_t count, int team, const Body& body) {
  ParallelFor(count, team, 1, body);
}

}  // namespace quorix::detail

#endif  // QUORIX_PARALLEL_FOR_HPP
