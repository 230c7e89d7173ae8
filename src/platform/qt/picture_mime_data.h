// The program's picture on the desktop clipboard. The files other programs read
// (image/bmp, image/png) are made only when one of them asks, and once: a big photo's
// Copy would otherwise hold the program for seconds encoding a PNG nobody may paste.
// The block is kept once, as the BMP file, whose requests share it; a large picture's
// PNG is begun at the Copy on a thread of its own, its bands deflated on several cores,
// so that a paste elsewhere neither waits long in the window nor doubles the memory.
// Qt asks for the data on the window's thread and wants it whole, so a request that
// comes before the PNG is done waits for the rest of it there, in a loop that goes on
// painting and running timers (input waits): the window does not freeze meanwhile.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framework/clipboard_picture.h"
#include "platform/gdi/win_types.h"

class QAbstractEventDispatcher;

class PictureMimeData : public QMimeData {
public:
    // Blocks of at least this many bytes get their PNG made on a thread.
    static constexpr std::size_t kThreadedBytes = std::size_t(4) << 20;

    explicit PictureMimeData(const std::vector<BYTE>& block);
    // `file`: 14 bytes of room for the BMP file's header, then the block; taken.
    explicit PictureMimeData(QByteArray file);
    // A picture read when asked: no block is kept; each request makes what it asks for
    // from the picture's rows, and the PNG is made from them on the thread.
    explicit PictureMimeData(std::shared_ptr<const CClipboardPicture> picture);
    ~PictureMimeData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    // A large picture's PNG begun on a thread of its own.
    void StartPng();
    QByteArray MakePng() const;
    QByteArray Png() const;

    // The BMP file: a 14-byte file header, then the block; or, instead, the picture.
    QByteArray m_file;
    std::shared_ptr<const CClipboardPicture> m_picture;
    // The BMP file (with `head`) or the block made from the picture.
    QByteArray FromPicture(bool head) const;
    // Whether the block holds all it claims, so that files can be made of it.
    bool m_whole = false;
    // What the thread makes, shared with a request waiting for it: another program
    // taking the clipboard meanwhile deletes this object under the request, which then
    // reads only this.
    struct PngState {
        std::mutex mutex;
        QByteArray png;
        bool made = false;
        int waiting = 0;
        QAbstractEventDispatcher* wake = nullptr;
    };
    std::shared_ptr<PngState> m_state = std::make_shared<PngState>();
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
