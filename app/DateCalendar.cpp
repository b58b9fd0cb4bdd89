#include "DateCalendar.h"

#include "DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::shell {
namespace {

const QString kFormat = QStringLiteral("dd.MM.yyyy");

void ShowCalendar(QLineEdit *field, const QString &title)
{
    QDialog dlg(field->window());
    dlg.setWindowTitle(title);
    auto *v = new QVBoxLayout(&dlg);
    auto *nav = new QHBoxLayout;
    auto *cal = new QCalendarWidget(&dlg);
    cal->setNavigationBarVisible(false);
    cal->setGridVisible(true);
    cal->setLocale(QLocale(QLocale::Bulgarian));
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate typed = QDate::fromString(field->text(), kFormat);
    const QDate start = typed.isValid() ? typed : QDate::currentDate();
    cal->setSelectedDate(start);
    cal->setCurrentPage(start.year(), start.month());
    auto *month = new QLabel(&dlg);
    month->setAlignment(Qt::AlignCenter);
    auto show = [cal, month] {
        const QDate d(cal->yearShown(), cal->monthShown(), 1);
        month->setText(QLocale(QLocale::Bulgarian).standaloneMonthName(d.month()) + ' ' +
                       QString::number(d.year()));
    };
    auto button = [&](const QString &text, const QString &hint, int months) {
        auto *b = new QToolButton(&dlg);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        QObject::connect(b, &QToolButton::clicked, &dlg, [cal, months, show] {
            const QDate d = cal->selectedDate().addMonths(months);
            cal->setSelectedDate(d);
            cal->setCurrentPage(d.year(), d.month());
            show();
        });
        return b;
    };
    nav->addWidget(button(QStringLiteral("<<"), QStringLiteral("Предходна година"), -12));
    nav->addWidget(button(QStringLiteral("<"), QStringLiteral("Предходен месец"), -1));
    nav->addWidget(month, 1);
    nav->addWidget(button(QStringLiteral(">"), QStringLiteral("Следващ месец"), 1));
    nav->addWidget(button(QStringLiteral(">>"), QStringLiteral("Следваща година"), 12));
    v->addLayout(nav);
    v->addWidget(cal);
    QObject::connect(cal, &QCalendarWidget::currentPageChanged, &dlg, show);
    // The day chosen is the user's edit of the field, as a typed one.
    auto choose = [&dlg, field](QDate d) {
        if (field) {
            field->setText(d.toString(kFormat));
            emit field->textEdited(field->text());
        }
        dlg.accept();
    };
    QObject::connect(cal, &QCalendarWidget::activated, &dlg, choose);
    QObject::connect(cal, &QCalendarWidget::clicked, &dlg, choose);
    show();
    cal->setFocus();
    // A grid's cell editor stays open while its calendar has the focus.
    field->setProperty(kCalendarOpen, true);
    const QPointer<QLineEdit> keep(field);
    dlg.exec();
    if (keep)
        keep->setProperty(kCalendarOpen, false);
}

// Alt+Down in the field opens its calendar.
class CalendarKey : public QObject
{
public:
    CalendarKey(QLineEdit *field, QString title) : QObject(field), mField(field), mTitle(std::move(title)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == mField && e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
                ShowCalendar(mField, mTitle);
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit *mField;
    QString mTitle;
};

} // namespace

void AddDateCalendar(QLineEdit *field, const QString &title)
{
    QAction *open = field->addAction(field->style()->standardIcon(QStyle::SP_ArrowDown),
                                     QLineEdit::TrailingPosition);
    open->setToolTip(title);
    QObject::connect(open, &QAction::triggered, field, [field, title] { ShowCalendar(field, title); });
    field->installEventFilter(new CalendarKey(field, title));
}

TDateField::TDateField(const QString &title, QWidget *parent) : QLineEdit(parent)
{
    widgets::UseDateMask(this);
    AddDateCalendar(this, title);
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QDate d = date();
        if (d.isValid())
            emit dateChanged(d);
    });
}

QDate TDateField::date() const { return QDate::fromString(displayText(), kFormat); }

void TDateField::setDate(const QDate &date) { setText(date.toString(kFormat)); }

} // namespace mirt::shell
