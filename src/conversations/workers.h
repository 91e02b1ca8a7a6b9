#pragma once

#include <QThreadPool>

// The application's one pool of worker threads: the store's reading, the restore's parse, the
// search, the import and the exports run on it (the store's own writes keep their thread).
QThreadPool &workers();
