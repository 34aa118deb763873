/*
 * Shows one payout request in a row that can be bound again and again. The constructor makes the
 * labels and the chip; bind by index looks up the record, builds the key from the row number and
 * passes both to the second bind, which writes every part anew.
 */
#include "presentation/views/studio/studio_payout_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

StudioPayoutRow::StudioPayoutRow(QWidget *parent) : LongListRow(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    m_amount = new TextLabel(TextRole::BodyLarge, this);
    m_amount->setStyleSheet(u"font-weight: 700;"_s);
    m_date = new TextLabel(TextRole::BodyMedium, this);
    m_date->setWordWrap(true);
    m_date->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    lines->addWidget(m_amount);
    lines->addWidget(m_date);
    row->addLayout(lines, 1);
    m_status = new TagLabel(this);
    row->addWidget(m_status, 0, Qt::AlignVCenter);
}

void StudioPayoutRow::bind(const QModelIndex &index)
{
    // Row 0 gets the key "studio_payout_row_0" and its amount label "studio_payout_row_0_amount".
    // The record type named here must be the one the index's model holds.
    bind(recordAt<StudioPayoutRequest>(index), u"studio_payout_row_"_s + QString::number(index.row()));
}

void StudioPayoutRow::bind(const StudioPayoutRequest &request, const QString &key)
{
    const bool ar = lang::isArabic();
    setKey(this, key);
    setKey(m_amount, key + u"_amount"_s);
    setKey(m_date, key + u"_date"_s);
    setKey(m_status, key + u"_status"_s);
    m_amount->setText(studiotext::payoutAmountLine(request, ar));
    const QString date = studiotext::payoutDateLine(request);
    m_date->setText(date);
    // Set both ways on each bind, since a row that last had no date line may now get a request
    // with one.
    m_date->setVisible(!date.isEmpty());
    const studiotext::PayoutStatus status = studiotext::payoutStatus(request.status(), ar);
    m_status->setTag(status.label, TagLabel::Look{status.color, 0.14, 0.45, 10, 700, true, 6, 8, 3});
}

void StudioPayoutRow::paintEvent(QPaintEvent *event)
{
    LongListRow::paintEvent(event);
    QPainter painter(this);
    painter.setPen(AppColors::withOpacity(AppColors::white, 0.12));
    // The last pixel line inside the widget: a row 60 high draws at y = 59, within the 12 pixel
    // bottom margin and so clear of the labels.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
