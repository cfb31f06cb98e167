// The events a block delivers for a host without a Qt event loop: Qt's deferred deletions
// (a finished layout animation deletes itself that way, on every status-bar change) must
// happen too, or they pile up for as long as the host runs.
#include "block/BlockApplication.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

TEST(BlockApplicationTest, DeletionsDeferredOutsideAnyEventLoopHappen) {
    QPointer<QObject> deferred = new QObject();
    deferred->deleteLater();
    ProcessPendingEvents();
    EXPECT_TRUE(deferred.isNull());
}

TEST(BlockApplicationTest, DeletionsDeferredInsideAnEventLoopWaitForThatLoop) {
    QPointer<QObject> deferred;
    bool aliveAfterDelivery = false;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        deferred = new QObject();
        deferred->deleteLater();
        ProcessPendingEvents();
        aliveAfterDelivery = !deferred.isNull();
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(aliveAfterDelivery) << "code inside the loop may still use the object";
    ProcessPendingEvents();
    EXPECT_TRUE(deferred.isNull());
}

} // namespace
} // namespace loopsmith
