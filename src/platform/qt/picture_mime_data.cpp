/*
 * Offers one picture to other programs as a packed DIB, a BMP file and a PNG. The pixels are held
 * either as BMP file bytes, with the DIB block starting at byte 14, or as a shared picture that
 * writes its block out on each request. A big picture's PNG is started on a thread at
 * construction, a small one's is made when first asked for. Worker and requests meet in a shared
 * state under its mutex, which can outlive the object.
 */
#include "platform/qt/picture_mime_data.h"

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <cstring>

#include "platform/qt/clipboard_png.h"
#include "platform/qt/qt_clipboard.h"

namespace {
const QString kBmp = QStringLiteral("image/bmp");
const QString kPng = QStringLiteral("image/png");
// Fast over small: a pasted picture is read once and thrown away (zlib level 1).
constexpr int kPngQuality = 80;
} // namespace

PictureMimeData::PictureMimeData(const std::vector<BYTE>& block)
    : m_file(static_cast<qsizetype>(14 + block.size()), Qt::Uninitialized)
{
    std::memcpy(m_file.data() + 14, block.data(), block.size());
    m_whole = PutBmpFileHead(m_file);
    StartPng();
}

// The array must already have 14 bytes of room for the file head in front of the block.
PictureMimeData::PictureMimeData(QByteArray file) : m_file(std::move(file))
{
    m_whole = PutBmpFileHead(m_file);
    StartPng();
}

PictureMimeData::PictureMimeData(std::shared_ptr<const CClipboardPicture> picture)
    : m_picture(std::move(picture))
{
    // Block and file head together must stay just under 2 GB, within a signed 32-bit size.
    m_whole = m_picture && m_picture->Rows() > 0 && m_picture->Size() + 14 <= 0x7FFFFFF0u;
    StartPng();
}

QByteArray PictureMimeData::FromPicture(bool head) const
{
    const qsizetype at = head ? 14 : 0;
    QByteArray out;
    try {
        out = QByteArray(at + static_cast<qsizetype>(m_picture->Size()), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (out.size() != at + static_cast<qsizetype>(m_picture->Size()))
        return {};
    // The block fills everything past the head's room, so the uninitialised bytes are overwritten
    // before the array is handed out.
    m_picture->WriteBlock(reinterpret_cast<BYTE*>(out.data()) + at);
    if (head && !PutBmpFileHead(out))
        return {};
    return out;
}

void PictureMimeData::StartPng()
{
    const std::size_t bytes = m_picture ? std::size_t(m_picture->Size()) : std::size_t(m_file.size()) - 14;
    // Started last in each constructor, because the worker reads the members set before it. It
    // keeps its own reference to the state, but uses `this` until MakePng returns, hence the join
    // in the destructor.
    if (m_whole && bytes >= kThreadedBytes)
        m_thread = std::thread([this, state = m_state] {
            // Made without the lock, so that a request can meanwhile register itself as waiting.
            QByteArray png = MakePng();
            std::lock_guard<std::mutex> lock(state->mutex);
            state->png = std::move(png);
            state->made = true;
            if (state->wake)
                state->wake->wakeUp();
        });
}

PictureMimeData::~PictureMimeData()
{
    // A picture replaced on the clipboard before anyone asked: its PNG is given up. A
    // request still waiting for it gets it whole.
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->waiting == 0)
            m_stop = true;
    }
    // The lock is released by now: the worker needs it to publish its result, and joining under it
    // would deadlock.
    if (m_thread.joinable())
        m_thread.join();
}

QStringList PictureMimeData::formats() const
{
    QStringList types{kDibMimeType};
    if (m_whole)
        types << kBmp << kPng;
    return types;
}

bool PictureMimeData::hasFormat(const QString& type) const
{
    return type == kDibMimeType || (m_whole && (type == kBmp || type == kPng));
}

QVariant PictureMimeData::retrieveData(const QString& type, QMetaType) const
{
    // A PNG request passes on to Png() below, which serves both ways of holding the pixels.
    if (m_picture && m_whole && type != kPng)
        return type == kDibMimeType ? FromPicture(false) : type == kBmp ? FromPicture(true) : QVariant();
    if (type == kDibMimeType)
        return m_file.sliced(14);
    if (!m_whole)
        return {};
    // Shared, not copied.
    if (type == kBmp)
        return m_file;
    if (type == kPng)
        return Png();
    return {};
}

QByteArray PictureMimeData::MakePng() const
{
    if (m_picture) {
        const CClipboardPicture& picture = *m_picture;
        // Only the head is in memory, yet the size given is the whole block's, since the row count
        // is checked against it.
        return PngFromHeadAndRows(
            picture.Head().data(), std::size_t(picture.Size()),
            [&picture](std::size_t row, std::vector<BYTE>& scratch) {
                scratch.resize(picture.Stride());
                // Rows are read on several threads at once, so each thread has its own working
                // room, reused from row to row.
                thread_local std::vector<BYTE> room;
                picture.ReadRow(static_cast<int>(row), scratch.data(), room);
                return static_cast<const BYTE*>(scratch.data());
            },
            &m_stop);
    }
    const auto* block = reinterpret_cast<const BYTE*>(m_file.constData()) + 14;
    const std::size_t size = std::size_t(m_file.size()) - 14;
    QByteArray png = PngFromPackedDibRows(block, size, &m_stop);
    // A null array also means the work was stopped, and then the slower image route must not
    // begin.
    if (!png.isNull() || m_stop)
        return png;
    // Only a compressed block, which the program never makes, goes through an image.
    const QImage image = ImageFromPackedDib(std::vector<BYTE>(block, block + size));
    if (image.isNull())
        return {};
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(kPngQuality);
    if (!writer.write(image))
        png.clear();
    return png;
}

QByteArray PictureMimeData::Png() const
{
    // This reference keeps the mutex and the result alive if the object goes away during the wait.
    const std::shared_ptr<PngState> state = m_state;
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!m_thread.joinable()) {
        if (!state->made) {
            state->png = MakePng();
            // Set even when the PNG came out null, so a failure is not tried again on the next
            // request.
            state->made = true;
        }
        return state->png;
    }
    // From here on `this` may be deleted by what the loop runs.
    ++state->waiting;
    while (!state->made) {
        // Stored under the lock, so either the worker finds someone to wake or the loop sees
        // `made` on its next check.
        state->wake = QAbstractEventDispatcher::instance();
        lock.unlock();
        // The window keeps handling other events during the wait, while clicks and keys stay
        // queued.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        lock.lock();
    }
    --state->waiting;
    return state->png;
}
