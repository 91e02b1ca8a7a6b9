#include "largebuffer.h"

#include <QThreadPool>

#include <atomic>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace {
// Below this, large pages save nothing worth a system call.
constexpr qsizetype kLargeFrom = 4 * 1024 * 1024;
} // namespace

QByteArray largeBuffer(qsizetype size) {
    QByteArray buffer(size, Qt::Uninitialized);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size >= kLargeFrom) {
        // Only whole large pages inside the buffer can be backed by one; the advice is a hint and
        // its failure changes nothing.
        constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
        const std::uintptr_t last = (begin + std::uintptr_t(size)) & ~(kHuge - 1);
        if (last > first)
            madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    return buffer;
}

namespace {
// glibc gives each thread but the first a heap of its own: a reservation of this size, aligned to
// it, made usable from its start as the thread allocates.
[[maybe_unused]] constexpr std::uintptr_t kThreadHeap = 64 * 1024 * 1024;
std::atomic<bool> largeSteps{false};
} // namespace

void growHeapsInLargeSteps([[maybe_unused]] bool large) {
#if defined(__GLIBC__)
    // A new heap is then usable whole from the start; memory not written stays unbacked.
    constexpr int kUsualPad = 128 * 1024; // glibc's own
    mallopt(M_TOP_PAD, large ? int(kThreadHeap) : kUsualPad);
    const bool wasLarge = largeSteps.exchange(large);
    // What was freed meanwhile stayed with the heaps: it is given back, off the caller's thread.
    if (wasLarge && !large)
        QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

void preferLargePagesForThisThreadsHeap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Only a heap made usable whole can take large pages.
    if (!largeSteps)
        return;
    void *probe = std::malloc(64);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const auto programBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (at < programBreak) {
        // The first thread's heap ends at the program break; what lies between this allocation
        // and the break is where its next allocations go.
        constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
        const std::uintptr_t from = (at + kLargePage - 1) & ~(kLargePage - 1);
        if (programBreak > from + kLargePage)
            madvise(reinterpret_cast<void *>(from), (programBreak - from) & ~(kLargePage - 1),
                    MADV_HUGEPAGE);
        return;
    }
    madvise(reinterpret_cast<void *>(at & ~(kThreadHeap - 1)), kThreadHeap, MADV_HUGEPAGE);
#endif
}
