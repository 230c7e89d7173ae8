// The one Qt window system of the test program, and a test window that paints a
// known pattern and records the input it gets.
#pragma once

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/framework_state.h"
#include "platform/framework/wnd.h"
#include "platform/qt/qt_window_system.h"

inline IWindowSystem& QtSystem()
{
    static int argc = 1;
    static char name[] = "test-qt";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt must not be torn down by exit handlers,
    // after its own statics are gone.
    static IWindowSystem* ws = CreateQtWindowSystem(argc, argv).release();
    Framework::SetWindowSystem(ws);
    return *ws;
}

// Left half red, right half blue, one green pixel at (5, 7).
class PatternWindow : public CWnd {
public:
    struct Mouse {
        Framework::MouseKind kind;
        CPoint point;
        std::vector<POINT> history; // what GetMouseMovePoints gave, for moves
    };

    void OnPaint(CDC* dc) override
    {
        CRect c;
        GetClientRect(&c);
        CRect left(0, 0, c.Width() / 2, c.Height());
        CRect right(c.Width() / 2, 0, c.Width(), c.Height());
        dc->FillSolidRect(&left, RGB(255, 0, 0));
        dc->FillSolidRect(&right, RGB(0, 0, 255));
        dc->SetPixel(5, 7, RGB(0, 255, 0));
    }
    void OnLButtonDown(UINT, CPoint p) override { mouse.push_back({Framework::MouseKind::Down, p, {}}); }
    void OnMouseMove(UINT, CPoint p) override
    {
        POINT buffer[100];
        int count = 0;
        GetMouseMovePoints(buffer, 100, &count);
        mouse.push_back({Framework::MouseKind::Move, p, std::vector<POINT>(buffer, buffer + count)});
    }
    void OnLButtonUp(UINT, CPoint p) override { mouse.push_back({Framework::MouseKind::Up, p, {}}); }
    void OnKeyDown(UINT vk, UINT modifiers) override { keys.emplace_back(vk, modifiers); }
    bool OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p) override
    {
        wheels.push_back({modifiers, dx, dy, p});
        return true;
    }
    void OnChar(const std::string& utf8) override { chars += utf8; }
    bool OnCommand(UINT id, long) override
    {
        commands.push_back(id);
        return true;
    }
    void OnTimer(UINT id) override { timers.push_back(id); }
    void OnSize(UINT, int cx, int cy) override { size = CSize(cx, cy); }
    void OnClose() override
    {
        ++closeRequests;
        if (allowClose)
            DestroyWindow();
    }

    std::vector<Mouse> mouse;
    std::vector<std::pair<UINT, UINT>> keys;
    struct Wheel {
        UINT modifiers;
        int dx, dy;
        CPoint point;
    };
    std::vector<Wheel> wheels;
    std::string chars;
    std::vector<UINT> commands;
    std::vector<UINT> timers;
    CSize size;
    int closeRequests = 0;
    bool allowClose = true;
};

// Waits (running Qt's loop) until `done` holds; false when 5 seconds pass first.
template <typename F> bool WaitFor(F done)
{
    return QTest::qWaitFor(done, 5000);
}

// A menu action's text as the user reads it: without the mnemonic mark and the key.
inline QString ShownText(const QAction* action)
{
    QString text = action->text().section(u'\t', 0, 0);
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

inline QWidget* ShownClientWidget(CWnd& wnd)
{
    wnd.ShowWindow(SW_SHOW);
    QWidget* widget = QtClientWidget(&QtSystem(), &wnd);
    if (!widget || !QTest::qWaitFor([&] { return widget->isVisible() && !wnd.HasInvalidArea(); }, 5000))
        return nullptr;
    return widget;
}

// Runs `act` on the modal widget of type T once it is up (a box asked right after a
// window shows may wait for the window to be placed first).
template <typename T> void WhenModalShows(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// A fresh home folder while it lives: HOME names it, and HOME is as it was after.
class TempHome {
public:
    TempHome()
    {
        const char* home = std::getenv("HOME");
        m_bHad = home != nullptr;
        m_old = home ? home : "";
        if (m_dir.isValid())
            setenv("HOME", Path().c_str(), 1);
    }
    ~TempHome()
    {
        if (m_bHad)
            setenv("HOME", m_old.c_str(), 1);
        else
            unsetenv("HOME");
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    bool IsValid() const { return m_dir.isValid(); }
    std::string Path() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
    std::string m_old;
    bool m_bHad = false;
};
