// "It goes idle": the property every window test checks after each action.
//
// A window can look still and yet keep the event loop busy for ever, for
// instance two scroll bars that show and hide each other in turn: the user
// sees a frozen program using a whole core. So after an action the tests run
// the event loop round by round until a round delivers no event at all, and
// fail when that takes too many rounds or too many events, or when one widget
// is shown and hidden again and again on the way.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTest>

namespace window_testing {

struct IdleReport
{
    bool idle = false;
    int rounds = 0;
    long events = 0;
    QString problem; // empty when idle
};

class EventCounter : public QObject
{
public:
    // Past this many events the counter swallows every further one, so that
    // a loop that feeds itself drains and the test can report it rather
    // than hang in it.
    static constexpr long kMaxEvents = 20'000;
    static constexpr int kMaxVisibilityChanges = 6;

    long events = 0;
    bool overflowed = false;
    QObject *flickering = nullptr;

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (++events > kMaxEvents) {
            overflowed = true;
            return true;
        }
        const auto type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide) {
            if (++visibilityChanges_[receiver] > kMaxVisibilityChanges && !flickering)
                flickering = receiver;
        }
        return false;
    }

private:
    QHash<QObject *, int> visibilityChanges_;
};

// Runs the event loop until two rounds in a row deliver no event.
inline IdleReport RunUntilIdle(int maxRounds = 50)
{
    EventCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    IdleReport report;
    int quietRounds = 0;
    while (report.rounds < maxRounds && quietRounds < 2 && !counter.overflowed) {
        const long before = counter.events;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++report.rounds;
        quietRounds = counter.events == before ? quietRounds + 1 : 0;
    }
    // Whatever a runaway loop left posted is swallowed before the filter goes.
    if (counter.overflowed) {
        for (int drain = 0; drain < 100; ++drain)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    report.events = counter.events;

    // A scroll bar or a viewport has no name of its own: name it by the
    // control it belongs to.
    const auto name = [](QObject *object) {
        QString path = QString::fromLatin1(object->metaObject()->className());
        for (QObject *owner = object->parent(); owner; owner = owner->parent()) {
            if (!owner->objectName().isEmpty())
                return QStringLiteral("%1 of %2").arg(path, owner->objectName());
        }
        return path;
    };
    if (counter.overflowed)
        report.problem = QStringLiteral("the event loop did not go idle: over %1 events")
                             .arg(EventCounter::kMaxEvents);
    else if (counter.flickering)
        report.problem
            = QStringLiteral("%1 was shown and hidden over and over").arg(name(counter.flickering));
    else if (quietRounds < 2)
        report.problem = QStringLiteral("the event loop was still busy after %1 rounds (%2 events)")
                             .arg(report.rounds)
                             .arg(report.events);
    report.idle = report.problem.isEmpty();
    return report;
}

} // namespace window_testing

// After a user's action: the event loop must drain. Use in a test function or
// in a helper that returns void.
#define VERIFY_GOES_IDLE()                                                                         \
    do {                                                                                           \
        const window_testing::IdleReport idleReport_ = window_testing::RunUntilIdle();             \
        QVERIFY2(idleReport_.idle, qPrintable(idleReport_.problem));                               \
    } while (false)
