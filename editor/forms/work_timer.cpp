/*
 * Runs the clock only while the timer is enabled and its work test holds. The test is asked after
 * each tick and, from the first start on, each time the event dispatcher wakes. A single
 * dispatcher connection is made however often start is called, and stop drops it, so a disabled
 * timer watches nothing.
 */
#include "editor/forms/work_timer.h"

#include <QAbstractEventDispatcher>

namespace forms {

WorkTimer::WorkTimer(QObject* parent) : QObject(parent) {
    connect(&clock_, &QTimer::timeout, this, [this] {
        if (tick_) tick_();
        checkWork();
    });
}

WorkTimer::~WorkTimer() { disconnect(loopPasses_); }

void WorkTimer::start() {
    enabled_ = true;
    if (!loopPasses_) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            loopPasses_ = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { checkWork(); });
    }
    checkWork();
}

void WorkTimer::stop() {
    enabled_ = false;
    disconnect(loopPasses_);
    loopPasses_ = {};
    clock_.stop();
}

void WorkTimer::checkWork() {
    const bool work = enabled_ && (!hasWork_ || hasWork_());
    if (work && !clock_.isActive()) clock_.start();
    else if (!work && clock_.isActive()) clock_.stop();
}

}  // namespace forms
