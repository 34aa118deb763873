#pragma once
// A row of a LongListView whose parts are made anew for every record it shows, by a function of
// the page: for cards whose make-up differs from record to record (an answer under some questions,
// a retry under an unsent message). The row's frame is reused; what the function made is let go
// when the row shows another record or goes back to the pool, so a key set on a part (objectName)
// names a row on screen only.
//
//   list->setRowFactory([this](QWidget *parent) {
//       return new BuiltListRow([this](const QModelIndex &index, QWidget *parent) {
//           return _buildQuestionCard(m_questions->record(index.row()), parent);
//       }, parent);
//   });
//
// Making a card costs more than binding one: use it for lists whose rows are made a few at a
// time (as they scroll into view), which is what the long list does.

#include "presentation/widgets/long_list_row.h"

#include <functional>

class BuiltListRow : public LongListRow {
    Q_OBJECT
public:
    // Makes the row's content for the record of `index`, as a child of `parent`.
    using Builder = std::function<QWidget *(const QModelIndex &index, QWidget *parent)>;

    explicit BuiltListRow(Builder builder, QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    void released() override;
    // What the builder made for the record shown (null in the pool).
    QWidget *content() const { return m_content; }

private:
    Builder m_builder;
    QWidget *m_content = nullptr;
};
