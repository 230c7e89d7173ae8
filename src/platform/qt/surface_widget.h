// The client area of a top-level window: shows the framework's backing surface one
// surface pixel to one device pixel and turns Qt input into framework input.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "platform/framework/window_system.h"
#include "platform/qt/accessible_mirror.h"

class QtBackend;
class QEventPoint;
class QTabletEvent;
class QTouchEvent;

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(QtBackend& backend, CWnd* wnd, QWidget* parent);

    ~SurfaceWidget() override;
    // The window is gone: no more input goes to it, and screen readers see nothing of it.
    void Detach();
    // The window's tree as screen readers see it.
    AccessibleMirror& Mirror() { return *m_mirror; }

    // Copies `rect` (device pixels) of the 32-bit bottom-up surface and repaints it.
    void Present(const DibSection* surface, const RECT& rect);
    QSize DeviceSize() const;
    // Tells the framework the client's size in device pixels (on a resize, and when the
    // pixel ratio changed under an unchanged size).
    void DeliverDeviceSize();
    // The logical size that holds `device` pixels at this widget's pixel ratio.
    QSize LogicalSizeFor(QSize device) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    // With no button down the framework is told where the pointer rests (the status bar
    // shows its picture pixel), and when it leaves.
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Who draws: one pointer at a time; the others are ignored meanwhile (a palm on
    // the screen while the pen or a finger draws). Two fingers scroll and zoom.
    enum class Drawer { None, Mouse, Pen, Touch, TwoFingers };

    bool TakesInput() const;
    // A contact as wide as a palm, where the screen reports contact sizes.
    bool IsPalm(const QEventPoint& point) const;
    void DeliverMouse(Framework::MouseKind kind, QMouseEvent* e);
    // The right mouse button or a pen's barrel button, at `position` (logical pixels).
    void DeliverSecondary(QPointF position);
    // `samples`: positions since the previous move, oldest first; "": just `position`.
    void DeliverStylus(Framework::MouseKind kind, QPointF position, const std::vector<QPointF>& samples = {});
    // Pen input: its eraser end erases with the eraser tool while it touches.
    void HandleTablet(QTabletEvent* e);
    // Touch screen input: one finger draws, two pinch-zoom and scroll.
    void HandleTouch(QTouchEvent* e);
    // A first finger waits a moment before it draws, so that a second one makes the
    // two a gesture that draws nothing; then it draws every sample it made meanwhile.
    void StartFingerStroke();
    void TwoFingersMoved();
    void EndTouchDrawer();
    // The touches still down draw nothing until all are lifted.
    void IgnoreTouches();

    QtBackend& m_backend;
    CWnd* m_wnd;
    std::unique_ptr<AccessibleMirror> m_mirror;
    QImage m_front;
    QPointF m_wheelRest;
    Drawer m_drawer = Drawer::None;
    bool m_bPenErasing = false;
    // When the pen was last heard of: touches that begin soon after are its hand.
    QElapsedTimer m_penSeen;
    // Touch points are down; the touches of this press draw nothing (they began while
    // another pointer drew, or the stroke or gesture they made has ended).
    bool m_bTouching = false;
    bool m_bTouchesIgnored = false;
    // The drawing finger (and the second of a gesture): ids and last positions; a
    // resting point's position is the one it last reported.
    int m_fingerId = -1;
    QPointF m_fingerAt;
    int m_secondId = -1;
    QPointF m_secondAt;
    bool m_bFingerWaits = false;
    std::vector<QPointF> m_fingerSamples;
    QTimer m_touchDelay;
    // A gesture: the centre, the spread at the last zoom step, the scroll's fractions.
    QPointF m_gestureCentroid;
    qreal m_gestureDistance = 0;
    QPointF m_scrollRest;
};
