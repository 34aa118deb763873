#pragma once
// AcademySupportView: the support page, for guests and signed-in users: frequently asked
// questions, a ticket form that sends a support ticket to the academy, and the support desk's
// contact details. A constant page: the gate builds it once and never hands it new values; what
// is typed, the chosen department and the opened questions stay while the page lives.
//
// The form checks its fields only when it is submitted: the name not empty after trimming, an "@"
// anywhere in the e-mail, the message at least 10 characters (UTF-16 units) after trimming. The
// ticket carries the session token when there is one. A success empties the three texts (the
// department stays); a failure keeps them.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class ApiService;
class BusyButton;
class FormField;
class QBoxLayout;
class QComboBox;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class TextLabel;

struct AcademySupportViewState {
    QString department = QStringLiteral("curriculum");
    ActionState submitting; // isSubmitting
    bool nameInvalid = false;
    bool emailInvalid = false;
    bool messageInvalid = false;
};

class AcademySupportView : public QWidget {
    Q_OBJECT
public:
    // The page is narrow below this width (form above the questions, smaller title and padding).
    static constexpr int narrowBelow = 800;

    struct Department {
        QString value;
        QString en;
        QString ar;
    };
    static const std::vector<Department> &departments();

    explicit AcademySupportView(PageContext context = {}, QWidget *parent = nullptr);

    const AcademySupportViewState &state() const { return m_state; }

    // The checks of the ticket form.
    static bool isValidName(const QString &name) { return !name.trimmed().isEmpty(); }
    static bool isValidEmail(const QString &email) { return email.contains(QLatin1Char('@')); }
    static bool isValidMessage(const QString &message) { return message.trimmed().size() >= 10; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildFaqSection();
    QWidget *_buildTicketForm();
    QWidget *_buildContactFooter();
    QWidget *_buildDeskInfo(const QString &key, QStringView icon, TextLabel **text);
    void _applyState();
    void _applyWidth();
    void _submitTicket();

    std::shared_ptr<ApiService> m_api;
    AcademySupportViewState m_state;
    std::optional<bool> m_shownNarrow;

    QVBoxLayout *m_column = nullptr;
    TextLabel *m_badge = nullptr;
    TextLabel *m_title = nullptr;
    QBoxLayout *m_main = nullptr;
    QWidget *m_faq = nullptr;
    QWidget *m_form = nullptr;

    TextLabel *m_faqCaption = nullptr;
    struct FaqTile {
        QToolButton *question = nullptr;
        TextLabel *answer = nullptr;
    };
    std::vector<FaqTile> m_faqTiles;

    TextLabel *m_formHeading = nullptr;
    FormField *m_name = nullptr;
    FormField *m_email = nullptr;
    TextLabel *m_departmentLabel = nullptr;
    QComboBox *m_department = nullptr;
    TextLabel *m_messageLabel = nullptr;
    QPlainTextEdit *m_message = nullptr;
    TextLabel *m_messageError = nullptr;
    BusyButton *m_submit = nullptr;

    QBoxLayout *m_footerRows = nullptr;
    TextLabel *m_location = nullptr;
    TextLabel *m_telephone = nullptr;
    TextLabel *m_deskEmail = nullptr;
};
