#pragma once
// CourseThumbnailImage: a course's picture, with a shimmering placeholder while it loads and the
// branded fallback when there is none.
//
//   auto *thumb = new CourseThumbnailImage(course.bannerUrl());            // fills its layout box
//   auto *tile = new CourseThumbnailImage(course.bannerUrl(), QSize(50, 36));  // a fixed size
//
// The stored address goes through ApiConstants::resolveMediaUrl. An empty result shows the
// fallback; an http(s) address is fetched through NetworkImageLoader::shared() (the placeholder
// shows meanwhile, the fallback when it fails); anything else is tried as a picture packaged with
// the app (the resource ":/<path>", never a file of the disk), with the fallback when there is
// none. The picture is always drawn cover-filled: scaled smoothly to fill the whole box, aspect
// kept, the overflow cut off.

#include "presentation/widgets/skeleton_box.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class BrandedThumbnailFallback;

class CourseThumbnailImage : public QWidget {
    Q_OBJECT
public:
    enum class Status { Loading, Picture, Fallback };

    // `size`: a fixed size in logical pixels; none fills the box the layout gives.
    explicit CourseThumbnailImage(
        const QString &thumbnailUrl, std::optional<QSize> size = std::nullopt, QWidget *parent = nullptr);

    const QString &thumbnailUrl() const { return m_thumbnailUrl; }
    // The address after resolveMediaUrl (what is fetched or looked up).
    const QString &resolvedUrl() const { return m_resolved; }
    Status status() const { return m_status; }
    const QImage &picture() const { return m_picture; }
    bool isNetworkAddress() const;

    // Rounded corners of the box (the card rounds its top two).
    void setCornerRadii(SkeletonBox::Radii radii);

    // The part of a picture of `source` size that fills a box of `box` size (cover-fill, centred).
    static QRectF coverSourceRect(const QSizeF &source, const QSizeF &box);

    QSize sizeHint() const override;

signals:
    // The status moved on (the picture arrived, or the fallback took over).
    void statusChanged(CourseThumbnailImage::Status status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _start();
    void _show(Status status);
    void _pictureArrived(const QImage &picture);

    QString m_thumbnailUrl;
    QString m_resolved;
    std::optional<QSize> m_fixedSize;
    SkeletonBox::Radii m_radii;
    Status m_status = Status::Loading;
    QImage m_picture;
    QPixmap m_scaled; // m_picture cover-filled for the current size
    SkeletonBox *m_placeholder = nullptr;
    BrandedThumbnailFallback *m_fallback = nullptr;
};
