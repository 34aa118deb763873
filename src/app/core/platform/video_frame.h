#pragma once
// One decoded picture of a video component, as its listeners receive it (VideoComponent::frame and
// frameChanged). A cheap shared handle: copying it copies no pixels, and the picture is converted
// to an image only when someone asks for it (the surface does when it paints), so frames that are
// never drawn cost nothing. The decoder behind a component supplies its own frames by implementing
// Source; a frame made from an image (tests, stand-ins) returns that image as it is.
//
// An invalid frame (the default) means "no picture": a surface showing it is black.

#include <QImage>
#include <QSize>

#include <memory>

class VideoFrame {
public:
    // What a decoder's frame offers. Implementations are immutable once shared.
    class Source {
    public:
        virtual ~Source();
        virtual QSize size() const = 0;
        // The picture as an image (null when it cannot be converted).
        virtual QImage toImage() const = 0;
    };

    VideoFrame() = default;
    explicit VideoFrame(std::shared_ptr<const Source> source);
    static VideoFrame fromImage(QImage image);

    bool isValid() const { return m_source != nullptr; }
    QSize size() const { return m_source ? m_source->size() : QSize(); }
    QImage toImage() const { return m_source ? m_source->toImage() : QImage(); }

    // The same picture (not merely the same pixels).
    bool operator==(const VideoFrame &other) const { return m_source == other.m_source; }

private:
    std::shared_ptr<const Source> m_source;
};
