#include "RegForm.h"

#include "DateCalendar.h"

#include "Prompt.h"
#include "RegSession.h"

#include "PrintSel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace mirt::reg {

RegSession &Session()
{
    static RegSession s;
    return s;
}

namespace {
std::function<void()> &Refresh()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void SetSessionRefresh(std::function<void()> refresh)
{
    Refresh() = std::move(refresh);
}

void RefreshSession()
{
    if (Refresh())
        Refresh()();
}

TRegisterForm::TRegisterForm(QWidget *parent) : lookup::LookupDialog(parent)
{
    setWriter(this);
    setNotFoundText(QStringLiteral("Не са намерени записи."));
    setFilterButtons(QStringLiteral("Избор"), QStringLiteral("Филтър"));
    // A date cell is typed as every date field of the program, with its calendar.
    setDateFieldSetup([](QLineEdit *e) { shell::AddDateCalendar(e, QStringLiteral("Дата")); });
}

int TRegisterForm::ShowAsEditor()
{
    const Options saved = saveOptions();
    setMode(Mode::Editor);
    const int r = ShowModal();
    restoreOptions(saved);
    return r;
}

void TRegisterForm::AlignCode(const QString &field, bool right)
{
    QList<lookup::Column> cols = model()->columns();
    for (lookup::Column &c : cols)
        if (c.field == field)
            c.align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    model()->setColumns(cols);
}

void TRegisterForm::Report(const Outcome &o)
{
    if (o.ok)
        return;
    prompt().message(o.kind == 1 ? PromptIcon::Warning : PromptIcon::Error, windowTitle(),
                     o.message);
    const int c = model()->columnOf(o.focusField);
    if (c >= 0 && currentRow() >= 0)
        grid()->setCurrentIndex(model()->index(currentRow(), c));
}

bool TRegisterForm::Saved(const Outcome &o, QString *focusField)
{
    if (o.ok)
        return true;
    *focusField = o.focusField;
    Report(o);
    return false;
}

QString TRegisterForm::OldValue(bool isNew, const QString &field) const
{
    return isNew ? QString() : EditOriginal().value(field).toString();
}

bool TRegisterForm::EnterCell(EnterFieldFn enter, const QString &field, QVariant &value,
                              const QStringList &storedFields)
{
    QString v, message;
    if (!enter(field.toUpper(), value.toString(), mAlign.right, &v, &message)) {
        prompt().message(PromptIcon::Warning, windowTitle(), message);
        return false;
    }
    if (storedFields.isEmpty() || storedFields.contains(field, Qt::CaseInsensitive))
        value = v;
    return true;
}

bool TRegisterForm::AskDelete(const QString &what, const QString &lead)
{
    return prompt().ask(PromptIcon::Question, windowTitle(),
                        lead + what + QStringLiteral(". Сигурни ли сте ?"), true);
}

QVariantMap TRegisterForm::EditOriginal() const
{
    return model()->editOriginal();
}

Row TRegisterForm::ToRow(const QVariantMap &m)
{
    Row r;
    for (auto it = m.begin(); it != m.end(); ++it)
        r.insert(it.key().toUpper(), it.value());
    return r;
}

QVariantMap TRegisterForm::ToMap(const Row &r)
{
    QVariantMap m;
    for (auto it = r.begin(); it != r.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

QPushButton *TRegisterForm::AddButton(const QString &text, bool top)
{
    auto *b = new QPushButton(text, this);
    InsertWidget(b, top);
    return b;
}

void TRegisterForm::AddOrderButtons(const QStringList &captions)
{
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton *b = AddButton(captions[i], true);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            setOrderIndex(i);
            searchBox()->setFocus();
        });
    }
}

void TRegisterForm::InsertWidget(QWidget *w, bool top, bool atStart)
{
    QWidget *anchor = top ? static_cast<QWidget *>(searchBox()) : exitButton();
    for (int i = 0; layout() && i < layout()->count(); ++i) {
        auto *box = qobject_cast<QBoxLayout *>(layout()->itemAt(i)->layout());
        if (!box)
            continue;
        const int at = box->indexOf(anchor);
        if (at >= 0) {
            box->insertWidget(atStart ? 0 : (top ? box->count() : at), w);
            return;
        }
    }
    layout()->addWidget(w);
}

bool TRegisterForm::PrintByChoice(const std::function<void(bool dos)> &print)
{
    if (!PrintSelForm)
        CreatePrintForms(this);
    return PrintSelected([&print] { print(false); }, [&print] { print(true); });
}

QString TRegisterForm::FilterText() const
{
    // Upper-cased already: the print compares upper-cased texts.
    return model()->filterText();
}

QChar TRegisterForm::FilterModeChar() const
{
    return model()->filterMode() == lookup::FilterMode::BeginsWith ? QChar('S') : QChar('F');
}

bool TRegisterForm::PostWhenCodeFilled()
{
    if (!model()->editing())
        return true;
    if (!mCodeField.isEmpty() && model()->editRecord().value(mCodeField).toString().trimmed().isEmpty())
        return false;
    return postEdit();
}

void TRegisterForm::done(int r)
{
    if (model()->editing()) {
        const QVariantMap rec = model()->editRecord();
        const bool filled = (mCodeField.isEmpty() || !rec.value(mCodeField).toString().trimmed().isEmpty()) &&
                            (mNameField.isEmpty() || !rec.value(mNameField).toString().trimmed().isEmpty());
        const bool typed = model()->editModified();
        if (filled) {
            // A row the register refuses stays with its message: what was typed is not dropped.
            if (!postEdit())
                return;
        } else if (typed &&
                   prompt().ask(PromptIcon::Question, QString(),
                                QStringLiteral("Редът не е попълнен (код и наименование) и няма да "
                                               "бъде записан.\nЖелаете ли да го допълните?"),
                                false)) {
            return;
        }
        model()->cancelEdit();
    }
    FormClose();
    Tag = 0;
    lookup::LookupDialog::done(r);
}

void THoldingsRegisterForm::AddPrintAndHoldings()
{
    connect(AddButton(QStringLiteral("&Печат (F10)")), &QPushButton::clicked, this,
            [this] { PrintByChoice([this](bool dos) { Print(dos); }); });
    connect(AddButton(QStringLiteral("&Наличност (F6)")), &QPushButton::clicked, this,
            [this] { ShowHoldings(); });
}

void THoldingsRegisterForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F6 || e->key() == Qt::Key_F10) {
        PostWhenCodeFilled();
        if (e->key() == Qt::Key_F6) {
            ShowHoldings();
        } else {
            PrintByChoice([this](bool dos) { Print(dos); });
        }
        return;
    }
    TRegisterForm::keyPressEvent(e);
}

} // namespace mirt::reg
