/*
 * Looks up GStreamer elements through three C functions resolved at run time, so nothing links
 * against the library.
 */
#include "support/gstreamer_probe.h"

#include <QLibrary>

namespace testsupport {

QStringList missingGStreamerElements(const QStringList &elements)
{
    using InitCheck = int (*)(int *, char ***, void **);
    using FactoryFind = void *(*)(const char *);
    using Unref = void (*)(void *);

    // Major version 0 asks for libgstreamer-1.0.so.0 on Linux, the name present without the
    // development package.
    QLibrary library(QStringLiteral("gstreamer-1.0"), 0);
    if (!library.load())
        return elements;
    auto initCheck = reinterpret_cast<InitCheck>(library.resolve("gst_init_check"));
    auto factoryFind = reinterpret_cast<FactoryFind>(library.resolve("gst_element_factory_find"));
    auto unref = reinterpret_cast<Unref>(library.resolve("gst_object_unref"));
    // The pointers are tested first, so initCheck is called only when it was resolved. The
    // registry can be searched only after initialisation succeeds.
    if (!initCheck || !factoryFind || !unref || !initCheck(nullptr, nullptr, nullptr))
        return elements;
    QStringList missing;
    for (const QString &name : elements) {
        void *factory = factoryFind(name.toUtf8().constData());
        // A found factory comes with a reference owned by the caller, so it is given back.
        if (factory)
            unref(factory);
        else
            missing << name;
    }
    return missing;
}

QStringList playbackElements()
{
    return {QStringLiteral("playbin"), QStringLiteral("qtdemux"), QStringLiteral("avdec_h264"),
        QStringLiteral("avdec_aac"), QStringLiteral("hlsdemux"), QStringLiteral("tsdemux"),
        QStringLiteral("souphttpsrc"), QStringLiteral("videoconvert")};
}

} // namespace testsupport
