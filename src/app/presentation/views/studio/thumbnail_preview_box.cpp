/*
 * Shows a small preview of the cover path being typed, or a placeholder. setPath() chooses a
 * source and derives a request key; packaged pictures are shown at once, local files and server
 * pictures are asked of shared loaders that answer through _show(). m_requestKey ties the two
 * together: it must be set before a picture is delivered, because _show() drops an answer whose
 * key is not the current one. paintEvent() then draws whatever m_picture holds.
 */
#include "presentation/views/studio/thumbnail_preview_box.h"

#include "core/constants/app_colors.h"
#include "core/platform/local_drive_path.h"
#include "core/theme/material_icons.h"
#include "data/services/local_picture_loader.h"
#include "data/services/network_image_loader.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal previewRadius = 10.0;

// The part of a picture of `size` that covers a box of `box` (centred, aspect kept).
QRectF coverPart(const QSizeF &size, const QSizeF &box)
{
    if (size.isEmpty() || box.isEmpty())
        return {};
    // The larger ratio fills the box in both directions, and the excess is cut equally from two
    // sides. A 400 by 400 picture in the 152 by 86 box has scale 0.38, so the part is 400 wide and
    // about 226 high, starting about 87 from the top.
    const qreal scale = qMax(box.width() / size.width(), box.height() / size.height());
    const QSizeF part(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((size.width() - part.width()) / 2, (size.height() - part.height()) / 2), part);
}

// A picture on a local drive of this computer (a network path is never looked at).
bool isLocalFile(const QString &path)
{
    return localdrive::regularFileOf(path).has_value();
}

} // namespace

ThumbnailPreviewBox::ThumbnailPreviewBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"course_thumbnail_preview"_s);
    setFixedSize(boxWidth, boxHeight);
}

void ThumbnailPreviewBox::setPath(const QString &rawPath)
{
    const QString path = rawPath.trimmed();
    m_path = path;
    m_source = creatorbasics::previewSource(path, isLocalFile);
    NetworkImageLoader &images = NetworkImageLoader::shared();
    QString key;
    switch (m_source) {
    case creatorbasics::PreviewSource::placeholder:
        break;
    case creatorbasics::PreviewSource::asset:
        key = u"asset:"_s + path;
        m_requestKey = key;
        _show(key, images.asset(path));
        return;
    case creatorbasics::PreviewSource::localFile:
        key = u"file:"_s + LocalPictureLoader::keyOf(path);
        break;
    case creatorbasics::PreviewSource::server:
        key = creatorbasics::resolveThumbnailPreviewUrl(path);
        break;
    }
    // Reached for the placeholder source and also when the server path resolves to no address.
    // Clearing the key first lets the empty picture through _show() and makes late answers fail
    // its check.
    if (key.isEmpty()) {
        m_requestKey.clear();
        _show(QString(), QImage());
        return;
    }
    if (key == m_requestKey)
        return; // asked already: its answer comes, or came
    m_requestKey = key;
    // The old picture goes at once, so the placeholder shows while the new one loads, and stays if
    // none arrives.
    m_picture = QImage();
    update();
    // The key is captured by value, so the answer still carries the key it was asked with after
    // m_requestKey has moved on.
    auto shown = [this, key](const QImage &picture) { _show(key, picture); };
    if (m_source == creatorbasics::PreviewSource::localFile)
        LocalPictureLoader::shared().request(path, this, shown);
    else
        images.request(key, this, shown);
}

void ThumbnailPreviewBox::_show(const QString &key, const QImage &picture)
{
    if (key != m_requestKey)
        return; // an answer for a path typed before
    m_picture = picture;
    update();
}

void ThumbnailPreviewBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(box, previewRadius, previewRadius);
    painter.fillPath(clip, AppColors::sunkenSurface);
    if (!m_picture.isNull()) {
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(QRectF(rect()), m_picture, coverPart(QSizeF(m_picture.size()), QSizeF(size())));
        painter.restore();
    } else {
        // The placeholder: an image icon over the recommended format.
        const QIcon icon = MaterialIcons::icon(u"image", AppColors::textMuted);
        const int side = 24;
        icon.paint(&painter, QRect((width() - side) / 2, height() / 2 - side + 2, side, side));
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(AppColors::textMuted);
        painter.drawText(QRect(0, height() / 2 + 6, width(), 16), Qt::AlignCenter, u"16:9 • 1280×720"_s);
    }
    // Drawn last, so that the outline lies over the picture's edge.
    painter.setPen(QPen(AppColors::hairline, 1));
    painter.drawPath(clip);
}
