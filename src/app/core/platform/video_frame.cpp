/*
 * Wraps a ready QImage as a frame's source, so it travels through the same shared handle as a
 * decoder's picture.
 */
#include "core/platform/video_frame.h"

namespace {

class ImageSource final : public VideoFrame::Source {
public:
    explicit ImageSource(QImage image) : m_image(std::move(image)) { }
    QSize size() const override { return m_image.size(); }
    QImage toImage() const override { return m_image; }

private:
    QImage m_image;
};

} // namespace

VideoFrame::Source::~Source() = default;

VideoFrame::VideoFrame(std::shared_ptr<const Source> source) : m_source(std::move(source))
{
}

VideoFrame VideoFrame::fromImage(QImage image)
{
    // Without this check a null image would give a frame whose isValid() is true.
    if (image.isNull())
        return {};
    return VideoFrame(std::make_shared<const ImageSource>(std::move(image)));
}
