#pragma once
// A form timer that ticks only while it has work. It is enabled and disabled as any form timer
// is (start, stop, isActive); while enabled, its clock runs only as long as its work test
// holds, so that an idle window spends no processor time on it. The test is asked after every
// tick and on every pass of the event loop: work that arises anywhere (a click, a command, a
// document replaced) starts the clock again within one interval.

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <functional>

namespace forms {

class WorkTimer : public QObject {
public:
    explicit WorkTimer(QObject* parent = nullptr);
    ~WorkTimer() override;

    void setInterval(int milliseconds) { clock_.setInterval(milliseconds); }
    // What there is to do; without a test the timer always has work.
    void setWork(std::function<bool()> hasWork) { hasWork_ = std::move(hasWork); }
    void onTimeout(std::function<void()> tick) { tick_ = std::move(tick); }

    void start();
    void stop();
    // Enabled: the form timer's own state, whether or not its clock runs now.
    bool isActive() const { return enabled_; }
    // The clock runs: the timer is enabled and has work.
    bool isTicking() const { return clock_.isActive(); }

private:
    void checkWork();

    QTimer clock_;
    bool enabled_ = false;
    std::function<bool()> hasWork_;
    std::function<void()> tick_;
    QMetaObject::Connection loopPasses_;
};

}  // namespace forms
