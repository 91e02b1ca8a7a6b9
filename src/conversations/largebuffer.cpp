#include "largebuffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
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
