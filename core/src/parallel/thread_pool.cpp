// The pool of worker threads behind the parallel loops (thread_pool.hpp).
#include "parallel/thread_pool.hpp"

#include <pthread.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

namespace quorix::detail {
namespace {

// How long a worker keeps polling for the next loop before it sleeps, and
// the caller for the last chunks of its loop before it sleeps. Anchors: GCC's
// OpenMP runtime spins 300,000 rounds by default, longer than 10 ms (calls
// with 10 ms pauses kept 8.9 of 15 CPUs busy), and so do the pools built on
// it (PyTorch's intra-op threads, OpenBLAS's OpenMP build); LLVM's runtime
// waits 200 ms (KMP_BLOCKTIME), OpenBLAS's own threads some 0.1 s. All of
// them hold cores between the calls of a program that does something else
// in between. 50 us covers the gap between back-to-back calls and costs,
// with 14 workers, 0.7 ms of CPU per call: with 10 ms pauses between calls
// that is 0.07 of a core. OMP_WAIT_POLICY=passive, the runtime's word for
// "never spin", turns it off.
constexpr std::int64_t kSpinNs = 50'000;

// The stack of a worker. The chunks need a few kilobytes; the default of
// pthreads (RLIMIT_STACK, 8 MiB) would reserve far more address space per
// thread, which counts against RLIMIT_AS.
constexpr std::size_t kWorkerStackBytes = std::size_t{2} << 20;

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Polls `ready` for up to `ns` nanoseconds; true as soon as it holds.
template <class Ready>
bool SpinFor(std::int64_t ns, const Ready& ready) {
  if (ns <= 0) return ready();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ns);
  for (unsigned poll = 1;; ++poll) {
    if (ready()) return true;
    CpuRelax();
    if (poll % 64 == 0 && std::chrono::steady_clock::now() > deadline) return ready();
  }
}

std::int64_t SpinNsOfEnvironment() {
  const char* policy = std::getenv("OMP_WAIT_POLICY");
  return policy != nullptr && strcasecmp(policy, "passive") == 0 ? 0 : kSpinNs;
}

// The claims of the current loop in one word, so that one compare-and-swap
// takes a chunk and, for a worker joining the loop, a seat of its team:
// bits 48-63 the loop's generation, 32-47 the seats left for workers, 0-31
// the chunks not yet claimed. A chunk is claimed by counting down: with c
// chunks and r left, the claim is chunk c - r.
constexpr std::uint64_t kOneSeat = std::uint64_t{1} << 32;
constexpr std::uint64_t Pack(std::uint64_t generation, std::uint64_t seats, std::uint64_t chunks) {
  return generation << 48 | seats << 32 | chunks;
}
constexpr std::uint64_t GenerationOf(std::uint64_t claims) { return claims >> 48; }
constexpr std::uint64_t SeatsOf(std::uint64_t claims) { return (claims >> 32) & 0xffff; }
constexpr std::uint64_t ChunksLeftOf(std::uint64_t claims) { return claims & 0xffff'ffff; }
constexpr std::uint64_t kMaxSeats = 0xffff;
// A generation no loop has: a fresh worker has joined none.
constexpr std::uint64_t kNoGeneration = std::uint64_t{1} << 16;

void RunOnThisThread(std::uint64_t chunks, ChunkFunction chunk, const void* context) {
  for (std::uint64_t c = 0; c < chunks; ++c) chunk(context, c);
}

class Pool {
 public:
  Pool(pid_t owner, Pool* previous) : owner_(owner), previous_(previous), spin_ns_(SpinNsOfEnvironment()) {}

  pid_t Owner() const { return owner_; }
  int Workers() const { return workers_.load(std::memory_order_relaxed); }
  // One caller at a time: true if this one may run its loop here.
  bool TryTake() { return !busy_.exchange(true, std::memory_order_acquire); }
  void Give() { busy_.store(false, std::memory_order_release); }

  // The loop of the caller that took the pool.
  void Run(std::uint64_t chunks, int team, ChunkFunction chunk, const void* context) {
    const int seats =
        StartWorkers(team - 1 < static_cast<int>(kMaxSeats) ? team - 1 : static_cast<int>(kMaxSeats));
    if (seats == 0) return RunOnThisThread(chunks, chunk, context);
    chunks_.store(chunks, std::memory_order_relaxed);
    chunk_.store(chunk, std::memory_order_relaxed);
    context_.store(context, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    generation_ = (generation_ + 1) & 0xffff;
    claims_.store(Pack(generation_, static_cast<std::uint64_t>(seats), chunks), std::memory_order_release);
    Wake(seats);
    std::uint64_t left = 0;
    while (Claim(generation_, left)) Compute(left);
    WaitUntilDone(chunks);
  }

 private:
  // Starts workers until there are `wanted`, or until the system refuses
  // one; the number there are, at most `wanted`. Only the caller that holds
  // the pool starts them.
  int StartWorkers(int wanted) {
    int workers = Workers();
    if (workers >= wanted) return wanted;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return workers;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
    // Workers take no signals: the process's handlers run on its own threads
    // (the interpreter's main thread, for Python), as without the pool.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    for (; workers < wanted; ++workers) {
      pthread_t thread;
      if (pthread_create(&thread, &attributes, &Pool::WorkerMain, this) != 0) break;
      pthread_setname_np(thread, "quorix-worker");
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    pthread_attr_destroy(&attributes);
    workers_.store(workers, std::memory_order_relaxed);
    return workers;
  }

  static void* WorkerMain(void* pool) {
    static_cast<Pool*>(pool)->Work();
    return nullptr;
  }

  [[noreturn]] void Work() {
    std::uint64_t joined = kNoGeneration;
    for (;;) {
      const std::uint32_t round = round_.load(std::memory_order_acquire);
      Join(joined);
      WaitForRoundAfter(round);
    }
  }

  // Takes a seat and a chunk of the current loop, unless this worker has
  // been in it already or it has no seat or chunk left; then its chunks.
  void Join(std::uint64_t& joined) {
    std::uint64_t claims = claims_.load(std::memory_order_acquire);
    do {
      if (GenerationOf(claims) == joined || SeatsOf(claims) == 0 || ChunksLeftOf(claims) == 0) return;
    } while (!claims_.compare_exchange_weak(claims, claims - kOneSeat - 1, std::memory_order_acq_rel,
                                            std::memory_order_acquire));
    joined = GenerationOf(claims);
    std::uint64_t left = ChunksLeftOf(claims);
    do {
      Compute(left);
    } while (Claim(joined, left));
  }

  // Claims the next chunk of loop `generation`; false when none is left.
  bool Claim(std::uint64_t generation, std::uint64_t& left) {
    std::uint64_t claims = claims_.load(std::memory_order_acquire);
    do {
      if (GenerationOf(claims) != generation || ChunksLeftOf(claims) == 0) return false;
    } while (!claims_.compare_exchange_weak(claims, claims - 1, std::memory_order_acq_rel,
                                            std::memory_order_acquire));
    left = ChunksLeftOf(claims);
    return true;
  }

  // The chunk claimed with `left` chunks unclaimed. The loop's description
  // stays valid until its last chunk is counted done, so it is read first.
  void Compute(std::uint64_t left) {
    const std::uint64_t chunks = chunks_.load(std::memory_order_relaxed);
    chunk_.load(std::memory_order_relaxed)(context_.load(std::memory_order_relaxed), chunks - left);
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
      }
      finished_.notify_all();
    }
  }

  void Wake(int seats) {
    round_.fetch_add(1, std::memory_order_release);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
    }
    // Only as many sleepers as there are seats: a woken worker that finds
    // none would spin for nothing.
    if (seats >= Workers()) {
      wake_.notify_all();
    } else {
      for (int s = 0; s < seats; ++s) wake_.notify_one();
    }
  }

  void WaitForRoundAfter(std::uint32_t round) {
    const auto next = [&] { return round_.load(std::memory_order_acquire) != round; };
    if (SpinFor(spin_ns_, next)) return;
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, next);
  }

  void WaitUntilDone(std::uint64_t chunks) {
    const auto done = [&] { return done_.load(std::memory_order_acquire) == chunks; };
    if (SpinFor(spin_ns_, done)) return;
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, done);
  }

  const pid_t owner_;
  // The pool of the parent, inherited through fork without its threads:
  // kept so that its memory is still reachable, and never used.
  [[maybe_unused]] Pool* const previous_;
  const std::int64_t spin_ns_;
  std::atomic<bool> busy_{false};
  std::atomic<int> workers_{0};
  std::uint64_t generation_ = 0;  // of the caller that holds the pool
  std::atomic<std::uint64_t> claims_{Pack(0, 0, 0)};
  std::atomic<std::uint64_t> chunks_{0};
  std::atomic<ChunkFunction> chunk_{nullptr};
  std::atomic<const void*> context_{nullptr};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint32_t> round_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
};

std::atomic<Pool*> g_pool{nullptr};

// The pool of this process, made on first use and again in a forked child,
// where the parent's pool (copied by fork) has no threads; its state may
// even have been caught mid-loop. nullptr if no pool can be made.
Pool* PoolOfThisProcess() {
  const pid_t self = getpid();
  Pool* pool = g_pool.load(std::memory_order_acquire);
  while (pool == nullptr || pool->Owner() != self) {
    Pool* fresh = new (std::nothrow) Pool(self, pool);
    if (fresh == nullptr) return nullptr;
    if (g_pool.compare_exchange_strong(pool, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;  // another thread of this process made one first
  }
  return pool;
}

// A loop of more than one chunk on a team of more than one thread.
void RunChunksHere(std::uint64_t chunks, int team, ChunkFunction chunk, const void* context) {
  Pool* pool = PoolOfThisProcess();
  if (pool == nullptr || !pool->TryTake()) return RunOnThisThread(chunks, chunk, context);
  pool->Run(chunks, team, chunk, context);
  pool->Give();
}

int WorkersHere() {
  const Pool* pool = g_pool.load(std::memory_order_acquire);
  return pool != nullptr && pool->Owner() == getpid() ? pool->Workers() : 0;
}

// One pool per process, whichever copies of the library the process holds.
// Each Python extension module links its own copy of the core, and so would
// have a pool of its own, twice the threads for a program that uses both.
// So the copies meet at one object: the first copy to run a loop leaves its
// entry points there, and every copy's loops go through them. The object
// is a static of an inline function with default visibility, which GCC
// emits as a GNU unique symbol: the dynamic linker binds every copy to one
// definition even across modules loaded with RTLD_LOCAL, as Python loads
// extensions (and keeps such a module loaded until the process ends, which
// the workers running its code need). Clang emits a weak symbol instead,
// which such modules do not share: there each copy keeps a pool of its
// own, each as fork-safe as the one.
//
// The entry is a plain record of functions whose signatures do not change
// with the pool's layout; `size` tells a copy with a different record
// apart, and such a copy keeps to its own pool. The object's name carries
// a version, for a change of its own type.
struct PoolEntry {
  std::size_t size;
  void (*run_chunks)(std::uint64_t chunks, int team, ChunkFunction chunk, const void* context);
  int (*workers)();
};

constexpr PoolEntry kThisCopy{sizeof(PoolEntry), RunChunksHere, WorkersHere};

}  // namespace

__attribute__((visibility("default"))) inline std::atomic<const void*>& QuorixProcessPoolEntryV1() {
  static std::atomic<const void*> entry{nullptr};
  return entry;
}

namespace {

const PoolEntry& EntryOfThisProcess() {
  std::atomic<const void*>& shared = QuorixProcessPoolEntryV1();
  const void* entry = shared.load(std::memory_order_acquire);
  if (entry == nullptr && shared.compare_exchange_strong(entry, &kThisCopy, std::memory_order_acq_rel)) {
    return kThisCopy;
  }
  const auto* found = static_cast<const PoolEntry*>(entry);
  return found->size == sizeof(PoolEntry) ? *found : kThisCopy;
}

}  // namespace

void RunChunks(std::uint64_t chunks, int team, ChunkFunction chunk, const void* context) {
  if (team <= 1 || chunks <= 1) return RunOnThisThread(chunks, chunk, context);
  EntryOfThisProcess().run_chunks(chunks, team, chunk, context);
}

int PoolWorkers() { return EntryOfThisProcess().workers(); }

}  // namespace quorix::detail
