#include "workers.h"

#include <QThread>

#include <algorithm>

namespace {
struct Workers : QThreadPool {
    // At least four: an import and an export may each hold one for as long as their file takes,
    // and the search and the restore still find one free.
    Workers() { setMaxThreadCount(std::max(QThread::idealThreadCount(), 4)); }
};
} // namespace

QThreadPool &workers() {
    static Workers pool;
    return pool;
}
