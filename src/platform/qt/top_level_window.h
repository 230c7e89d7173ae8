// The Qt window of one framework top-level window: a main window whose central
// widget shows the surface, with the native menu bar the framework gives it.
#pragma once

#include <QMainWindow>
#include <QMetaObject>
#include <memory>

#include "platform/qt/native_menu_bar.h"

class QScreen;
class QtBackend;
class SurfaceWidget;

class TopLevelWindow : public QMainWindow {
public:
    // `owner`, when given, makes this a dialog of that window: kept above it and of
    // the size the framework sets.
    TopLevelWindow(QtBackend& backend, CWnd* wnd, QWidget* owner);
    ~TopLevelWindow() override;

    SurfaceWidget* Surface() const { return m_surface; }
    NativeMenuBar& Menu() { return *m_menu; }
    void Detach();
    // The title, with room for the desktop's mark of unsaved changes.
    void SetCaption(const std::string& caption);

    // Sizes the window so that its client area holds `width` x `height` device pixels.
    void SetClientDeviceSize(int width, int height);
    // A dialog's first place: centred on its owner (compositors that place windows
    // themselves centre a transient window on its parent anyway).
    void CentreOnOwner();
    // Applies the wanted client size again (after the menu bar appeared, at first show).
    void ApplyClientSize();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Picture files dropped on a main window open through the framework.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The window went to `screen`, or its screen's ratio changed: a main window keeps
    // its size on the desktop and takes the device pixels it now has, and its screen
    // sets the program's scale; a dialog keeps its device pixels.
    void FollowScreen(QScreen* screen);
    void WatchScreenDpi(QScreen* screen);

    QtBackend& m_backend;
    CWnd* m_wnd;
    SurfaceWidget* m_surface;
    std::unique_ptr<NativeMenuBar> m_menu;
    QSize m_wanted;
    bool m_bResizable;
    bool m_bWatchesScreen = false;
    QMetaObject::Connection m_screenDpi;
};
