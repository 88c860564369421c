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
// about 1/16 of its share more each, few enough that claiming them costs
// nothing measurable (one compare-and-swap per chunk of 1/16 of a grain
// or more).
constexpr std::uint64_t kChunksPerThread = 16;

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
