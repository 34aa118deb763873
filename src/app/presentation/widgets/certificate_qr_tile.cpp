/*
 * Paints a QR picture on a rounded white tile, or a glyph while there is no picture. Setting an
 * address raises a generation number that the image request carries; the result is accepted and
 * repainted only while that number is still current.
 */
#include "presentation/widgets/certificate_qr_tile.h"

#include "core/constants/app_colors.h"
#include "core/theme/material_icons.h"
#include "data/services/network_image_loader.h"

#include <QPainter>
#include <QPainterPath>

CertificateQrTile::CertificateQrTile(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("certificate_qr_tile"));
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("QR"));
}

void CertificateQrTile::setAddress(const QString &address)
{
    // The generation test lets the first call through even when its address is empty like the
    // initial m_address, so loadFinished is emitted for it too.
    if (address == m_address && m_generation != 0)
        return;
    m_address = address;
    m_image = QImage();
    const quint64 generation = ++m_generation;
    update();
    // This signal fires inside setAddress itself, so a listener must be connected before the call.
    if (!address.startsWith(QLatin1String("http"))) {
        emit loadFinished();
        return;
    }
    // Delivered later, unless the tile is gone by then (a null picture on any failure).
    NetworkImageLoader::shared().request(
        address, this, [this, generation](const QImage &image) { _finish(generation, image); });
}

void CertificateQrTile::_finish(quint64 generation, const QImage &image)
{
    if (generation != m_generation)
        return; // a newer address is shown
    m_image = image;
    update();
    emit loadFinished();
}

void CertificateQrTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(tile, AppColors::white);
    const QRectF inner = QRectF(rect()).adjusted(5, 5, -5, -5);
    if (!m_image.isNull()) {
        // The code's modules stay square: fit the picture, keep its aspect.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        // The inner square is 48 by 48 (58 less 5 on both sides): a 200 by 100 picture becomes 48
        // by 24 and starts 12 below the inner top.
        const QRectF target(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
        return;
    }
    painter.setFont(MaterialIcons::font(44));
    painter.setPen(AppColors::background);
    painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(u"qr_code_2"));
}
