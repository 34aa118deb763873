/*
 * Shows a picture from a media address, with a loading placeholder before it and a branded
 * fallback when there is none. The constructor resolves the address and _start() picks the route:
 * packaged asset, cached image or network request, whose answer comes in through
 * _pictureArrived(). Each route ends in _show(), which switches the child widgets and the status.
 * Painting happens here only in the Picture state, from m_scaled, a copy fitted to the current
 * size that is dropped whenever the state, size or corners change.
 */
#include "presentation/widgets/course_thumbnail_image.h"

#include "core/constants/api_constants.h"
#include "data/services/network_image_loader.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/branded_thumbnail_fallback.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

CourseThumbnailImage::CourseThumbnailImage(const QString &thumbnailUrl, std::optional<QSize> size, QWidget *parent)
    : QWidget(parent), m_thumbnailUrl(thumbnailUrl), m_resolved(ApiConstants::resolveMediaUrl(thumbnailUrl)),
      m_fixedSize(size)
{
    setObjectName(QStringLiteral("course_thumbnail_image"));
    setFocusPolicy(Qt::NoFocus);
    accessibility::hideFromScreenReaders(this); // the card or row that shows it names the course
    if (m_fixedSize)
        setFixedSize(*m_fixedSize);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // This runs inside the constructor, so nobody can be connected to statusChanged() yet; a
    // result found at once has to be read from the widget's state.
    _start();
}

bool CourseThumbnailImage::isNetworkAddress() const
{
    return m_resolved.startsWith(QLatin1String("http://")) || m_resolved.startsWith(QLatin1String("https://"));
}

void CourseThumbnailImage::setCornerRadii(SkeletonBox::Radii radii)
{
    m_radii = radii;
    m_scaled = QPixmap();
    if (m_fallback)
        m_fallback->setCornerRadii(radii);
    if (m_placeholder) {
        // A placeholder's corners are fixed when it is made: make it again.
        delete m_placeholder;
        m_placeholder = nullptr;
        // The status is already Loading, so _show() makes the new placeholder without emitting
        // statusChanged().
        if (m_status == Status::Loading)
            _show(Status::Loading);
    }
    update();
}

QSize CourseThumbnailImage::sizeHint() const
{
    return m_fixedSize.value_or(QSize(320, 180));
}

QRectF CourseThumbnailImage::coverSourceRect(const QSizeF &source, const QSizeF &box)
{
    if (source.isEmpty() || box.isEmpty())
        return {};
    // The larger ratio makes the picture cover the box, and the overflow is cut evenly on both
    // sides. A 400×300 source in a 320×180 box gives max(0.8, 0.6) = 0.8, so 400×225 of the source
    // shows, starting at y = 37.5.
    const qreal scale = std::max(box.width() / source.width(), box.height() / source.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return {
        (source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2, shown.width(), shown.height()};
}

void CourseThumbnailImage::_start()
{
    if (m_resolved.isEmpty()) {
        _show(Status::Fallback);
        return;
    }
    NetworkImageLoader &images = NetworkImageLoader::shared();
    if (!isNetworkAddress()) {
        const QImage packaged = images.asset(m_resolved);
        if (packaged.isNull()) {
            _show(Status::Fallback);
        } else {
            m_picture = packaged;
            _show(Status::Picture);
        }
        return;
    }
    // A cached picture is set directly, so no placeholder is made for it.
    const QImage cached = images.cached(m_resolved);
    if (!cached.isNull()) {
        m_picture = cached;
        _show(Status::Picture);
        return;
    }
    // The placeholder goes up before the request, so that an answer, however early, replaces it
    // and not the reverse.
    _show(Status::Loading);
    images.request(m_resolved, this, whileAlive(this, [](CourseThumbnailImage *image, const QImage &picture) {
        image->_pictureArrived(picture);
    }));
}

void CourseThumbnailImage::_pictureArrived(const QImage &picture)
{
    if (picture.isNull()) {
        _show(Status::Fallback);
        return;
    }
    m_picture = picture;
    _show(Status::Picture);
}

void CourseThumbnailImage::_show(Status status)
{
    const bool changed = status != m_status;
    m_status = status;
    if (status == Status::Loading && !m_placeholder) {
        const qreal w = m_fixedSize ? m_fixedSize->width() : SkeletonBox::unbounded;
        const qreal h = m_fixedSize ? m_fixedSize->height() : SkeletonBox::unbounded;
        m_placeholder = new SkeletonBox(w, h, m_radii, this);
        // No layout manages the children, so they get their geometry here and again in
        // resizeEvent().
        m_placeholder->setGeometry(rect());
    }
    if (status == Status::Fallback && !m_fallback) {
        m_fallback = new BrandedThumbnailFallback(this);
        m_fallback->setCornerRadii(m_radii);
        m_fallback->setGeometry(rect());
    }
    if (m_placeholder) {
        m_placeholder->setVisible(status == Status::Loading);
        if (status != Status::Loading) {
            m_placeholder->deleteLater(); // stops its animation for good
            // Deletion waits for the event loop, so the pointer is cleared now; later code then
            // neither touches the old placeholder nor takes it for a usable one.
            m_placeholder = nullptr;
        }
    }
    if (m_fallback)
        m_fallback->setVisible(status == Status::Fallback);
    m_scaled = QPixmap();
    update();
    // Emitted last, so a receiver finds the children and the status already switched.
    if (changed)
        emit statusChanged(status);
}

void CourseThumbnailImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_placeholder)
        m_placeholder->setGeometry(rect());
    if (m_fallback)
        m_fallback->setGeometry(rect());
    m_scaled = QPixmap();
}

void CourseThumbnailImage::paintEvent(QPaintEvent *)
{
    if (m_status != Status::Picture || m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    // The copy is made in device pixels, rounded up so it leaves no uncovered edge: 213 wide at a
    // ratio of 1.25 is 266.25, so 267. Comparing sizes below also catches a move to a screen with
    // another ratio.
    const QSize target(qCeil(width() * dpr), qCeil(height() * dpr));
    if (m_scaled.isNull() || m_scaled.size() != target) {
        // Cover-fill once per size: the visible part of the picture, scaled smoothly.
        const QRect source = coverSourceRect(m_picture.size(), target).toAlignedRect() & m_picture.rect();
        // The source rectangle was widened to whole pixels and cut to the picture, so its shape
        // can differ slightly from the target's; ignoring the aspect ratio fills the target
        // exactly.
        m_scaled =
            QPixmap::fromImage(m_picture.copy(source).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter painter(this);
    if (m_radii.isZero()) {
        painter.drawPixmap(0, 0, m_scaled);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Filling the rounded path with the picture as a texture gives antialiased corners.
    QBrush brush(m_scaled);
    painter.setBrush(brush);
    painter.drawPath(m_radii.path(rect()));
}
