#pragma once
// The card of the administration's platform panels (site settings, division content, economy):
// full width, rounded, a dark fill and a faint light border. Its header is the icon (18, in the
// accent) in a small rounded badge filled with the accent at 14 %, beside the title (white, bold,
// 15.5) above the subtitle (grey, 12), which takes the rest of the width and wraps. The body
// follows below, stretched to the card's width. The accent is the only part of the look a caller
// chooses.
//
//   auto *card = new AdminPanelCard(u"admin_site_settings_card"_s, AppColors::highlight, u"tune"_s, this);
//   card->setTexts(lang::pick(...), lang::pick(...));     // again on a language change
//   card->setBody(form);

#include <QColor>
#include <QFrame>
#include <QString>

class QVBoxLayout;
class TextLabel;

class AdminPanelCard : public QFrame {
    Q_OBJECT
public:
    // `key`: the card's objectName; its title and subtitle are key + "_title" and key + "_subtitle".
    AdminPanelCard(const QString &key, const QColor &accent, const QString &icon, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    // The body under the header (the card takes it over; a previous body is deleted).
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }

    TextLabel *title() const { return m_title; }
    TextLabel *subtitle() const { return m_subtitle; }
    QColor accent() const { return m_accent; }

private:
    QColor m_accent;
    QVBoxLayout *m_column = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QWidget *m_body = nullptr;
};
