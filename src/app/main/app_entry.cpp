/*
 * Selects the video backend, sets the application's layout direction and theme from the current
 * language, and then builds a plain root widget with one centred title label. The application-wide
 * settings come first, so the widgets are created under them.
 */
#include "main/app_entry.h"

#include "core/localization/app_localizations.h"
#include "core/platform/multimedia_video_component.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

namespace orvana {

QWidget *createAppRoot(const QStringList &arguments, QWidget *parent)
{
    Q_UNUSED(arguments);
    // Before anything touches Qt Multimedia.
    MultimediaVideoComponent::selectBackend();
    // Without a QApplication the cast gives null and direction and theme stay untouched; the
    // widget is still built.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const QString language = AppLocalizations::currentLanguageCode();
        // Only the exact code "ar" turns the layout right to left.
        QApplication::setLayoutDirection(language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        AppTheme::apply(*application, QLocale(language));
    }

    auto *root = new QWidget(parent);
    root->setObjectName(QStringLiteral("app_root"));
    auto *layout = new QVBoxLayout(root);
    auto *title = new QLabel(AppLocalizations::text(u"app_title"), root);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    AppTheme::setTextRole(title, TextRole::DisplayLarge);
    layout->addWidget(title);
    return root;
}

} // namespace orvana
