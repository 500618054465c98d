#include "analysis_pool.h"

#include <QThread>
#include <QThreadPool>

namespace app {

QThreadPool* analysisPool() {
  // One run at a time: the bootstrap already spreads over the cores, and a run no longer wanted
  // then holds back only the next one. Idle priority (the bootstrap's own threads inherit it):
  // the window's repaints and clicks go first.
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setThreadPriority(QThread::IdlePriority);
    return p;
  }();
  return pool;
}

}  // namespace app
