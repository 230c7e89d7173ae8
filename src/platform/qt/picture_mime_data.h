// The program's picture on the desktop clipboard. The files other programs read
// (image/bmp, image/png) are made only when one of them asks, and once: a big photo's
// Copy would otherwise hold the program for seconds encoding a PNG nobody may paste.
// The block is kept once, as the BMP file, whose requests share it; a large picture's
// PNG is written a row at a time on a thread of its own, begun at the Copy, so that a
// paste elsewhere neither waits long in the window nor doubles the memory.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gdi/win_types.h"

class PictureMimeData : public QMimeData {
public:
    // Blocks of at least this many bytes get their PNG made on a thread.
    static constexpr std::size_t kThreadedBytes = std::size_t(4) << 20;

    explicit PictureMimeData(const std::vector<BYTE>& block);
    ~PictureMimeData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    QByteArray MakePng() const;
    QByteArray Png() const;

    // The BMP file: a 14-byte file header, then the block.
    QByteArray m_file;
    // Whether the block holds all it claims, so that files can be made of it.
    bool m_whole = false;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_done;
    mutable QByteArray m_png;
    mutable bool m_pngMade = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
