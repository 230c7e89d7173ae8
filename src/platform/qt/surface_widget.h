// The client area of a top-level window: shows the framework's backing surface one
// surface pixel to one device pixel and turns Qt input into framework input.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/framework/window_system.h"

class QtBackend;
class QTabletEvent;
class QTouchEvent;

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(QtBackend& backend, CWnd* wnd, QWidget* parent);

    // The window is gone: no more input goes to it.
    void Detach() { m_wnd = nullptr; }

    // Copies `rect` (device pixels) of the 32-bit bottom-up surface and repaints it.
    void Present(const DibSection* surface, const RECT& rect);
    QSize DeviceSize() const;
    // The logical size that holds `device` pixels at this widget's pixel ratio.
    QSize LogicalSizeFor(QSize device) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Who draws: one pointer at a time; the others are ignored meanwhile (a palm on
    // the screen while the pen draws).
    enum class Drawer { None, Mouse, Pen, Touch };

    void DeliverMouse(Framework::MouseKind kind, QMouseEvent* e);
    void DeliverStylus(Framework::MouseKind kind, QPointF position);
    // Pen input: its eraser end erases with the eraser tool while it touches.
    void HandleTablet(QTabletEvent* e);
    // Touch input: one finger draws, two pinch-zoom and scroll.
    void HandleTouch(QTouchEvent* e);
    // A finger's first samples wait a moment, so that a second finger makes the two a
    // gesture that draws nothing.
    void FlushPendingTouch();
    void GestureStep(QPointF centroid, qreal distance);

    QtBackend& m_backend;
    CWnd* m_wnd;
    QImage m_front;
    bool m_bDown = false;
    QPointF m_wheelRest;
    Drawer m_drawer = Drawer::None;
    bool m_bPenErasing = false;
    std::vector<std::pair<Framework::MouseKind, QPointF>> m_pendingTouch;
    QTimer m_touchDelay;
    bool m_bGesture = false;
    QPointF m_gestureCentroid;
    qreal m_gestureDistance = 0;
};
