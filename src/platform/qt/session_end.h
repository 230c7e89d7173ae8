// Tells the framework that the session ends when the process is asked to end (SIGTERM,
// SIGHUP) or the desktop's session manager asks the program to keep its data: nobody
// is there to answer a question then.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class SessionEndWatcher : public QObject {
public:
    explicit SessionEndWatcher(std::function<void()> onEnd);
    ~SessionEndWatcher() override;

private:
    std::function<void()> m_onEnd;
    QSocketNotifier* m_notifier = nullptr;
};
