// The threads the window's long analyses (bootstrap statistics, model comparisons) run on. Not
// Qt's global pool: the raster paint engine hands its work to that one and waits for it, so a
// bootstrap queued there would freeze every repaint until it ends.
#pragma once

class QThreadPool;

namespace app {

QThreadPool* analysisPool();

}  // namespace app
