// Feeds arbitrary bytes to the clipboard's readers of other programs' pictures, as an
// image/png and as an image/bmp file; whatever is read must be a complete 24-bit block,
// or a complete block with alpha, within the memory cap.
#include <QGuiApplication>
#include <QMimeData>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/framework/alpha_dib_header.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/qt/qt_clipboard.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    SetDibMemoryCap(std::size_t(64) << 20);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* type : {"image/png", "image/bmp"}) {
        QMimeData mime;
        mime.setData(QString::fromLatin1(type), bytes);
        std::vector<BYTE> block;
        if (!PackedDibFromMimeData(&mime, block))
            continue;
        if (block.size() < 40)
            __builtin_trap();
        const std::uint64_t width = block[4] | block[5] << 8 | block[6] << 16 | std::uint64_t(block[7]) << 24;
        const std::uint64_t height =
            block[8] | block[9] << 8 | block[10] << 16 | std::uint64_t(block[11]) << 24;
        if (IsAlphaDibHeader(block.data(), block.size())) {
            if (block.size() != kV5HeaderSize + width * 4 * height || width * 4 * height > GetDibMemoryCap())
                __builtin_trap();
            continue;
        }
        const std::uint64_t stride = (width * 24 + 31) / 32 * 4;
        if (block[14] != 24 || width == 0 || height == 0 || block.size() != 40 + stride * height ||
            stride * height > GetDibMemoryCap())
            __builtin_trap();
    }
    return 0;
}
