// The program's picture on the desktop clipboard. The files other programs read
// (image/bmp, image/png) are made only when one of them asks, and once: a big photo's
// Copy would otherwise hold the program for seconds encoding a PNG nobody may paste.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <vector>

#include "platform/gdi/win_types.h"

class PictureMimeData : public QMimeData {
public:
    explicit PictureMimeData(std::vector<BYTE> block);

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    QByteArray Png() const;

    std::vector<BYTE> m_block;
    // Whether the block holds all it claims, so that files can be made of it.
    bool m_whole = false;
    mutable QByteArray m_png;
    mutable bool m_pngTried = false;
};
