#include "core/services/native_drop_service.h"

#include "core/services/channel_messenger.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <vector>

using namespace Qt::StringLiterals;

const QString NativeDropService::channelName = u"com.vqgroup.player/file_drop"_s;

NativeDropService::NativeDropService() : m_listeners(std::make_shared<DropListeners>())
{
}

NativeDropService &NativeDropService::instance()
{
    static NativeDropService service;
    return service;
}

void NativeDropService::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    ChannelMessenger::instance().setMethodCallHandler(
        channelName.toStdString(), [this](const engine::MethodCall &call) { handleMethodCall(call); });
}

DropSubscription NativeDropService::onFilesDropped(Listener listener)
{
    const quint64 id = m_listeners->nextId++;
    m_listeners->byId.emplace(id, std::move(listener));
    return DropSubscription(m_listeners, id);
}

void NativeDropService::handleMethodCall(const engine::MethodCall &call)
{
    if (call.method != "onFilesDropped")
        return;
    const engine::ChannelList *entries = call.argument.listValue();
    if (!entries)
        return;
    QStringList paths = cleanPaths(*entries);
    if (!paths.isEmpty())
        _publish(std::move(paths));
}

QStringList NativeDropService::cleanPaths(const engine::ChannelList &entries)
{
    QStringList paths;
    for (const engine::ChannelValue &entry : entries) {
        // A path is taken as it is, blanks and all; an entry that is not a text is no path.
        const std::string *text = entry.textValue();
        if (!text || text->empty())
            continue;
        paths.append(QFile::decodeName(QByteArray::fromStdString(*text)));
    }
    return paths;
}

void NativeDropService::_publish(QStringList paths)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || m_listeners->byId.empty())
        return;
    // The drop belongs to those listening now; it reaches them from the event loop, unless they
    // cancel before it gets there.
    std::vector<quint64> audience;
    for (const auto &[id, listener] : m_listeners->byId)
        audience.push_back(id);
    std::weak_ptr<DropListeners> weakListeners = m_listeners;
    QMetaObject::invokeMethod(
        application,
        [weakListeners, audience, paths] {
            for (const quint64 id : audience) {
                const auto listeners = weakListeners.lock();
                if (!listeners)
                    return;
                const auto found = listeners->byId.find(id);
                if (found == listeners->byId.end())
                    continue;
                const DropListeners::Listener listener = found->second; // may cancel itself
                try {
                    listener(paths);
                } catch (...) {
                    // One listener's failure does not keep the drop from the others.
                }
            }
        },
        Qt::QueuedConnection);
}
