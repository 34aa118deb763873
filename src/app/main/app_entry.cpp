#include "main/app_entry.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace orvana {

QWidget *createAppRoot(const QStringList &arguments, QWidget *parent)
{
    Q_UNUSED(arguments);
    auto *root = new QWidget(parent);
    root->setObjectName(QStringLiteral("app_root"));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(0x05, 0x07, 0x0D));
    palette.setColor(QPalette::WindowText, QColor(0xF5, 0xF7, 0xFA));
    root->setPalette(palette);
    auto *layout = new QVBoxLayout(root);
    auto *title = new QLabel(QStringLiteral("Orvana"), root);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    return root;
}

} // namespace orvana
