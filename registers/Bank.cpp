#include "Bank.h"
#include "Database.h"

#include "VatRegForm.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::vatregs {

namespace {

const QStringList kFields = {"Nomer", "Banka", "BankCode", "Smetka", "DDSSmet"};

BankRow FromRecord(const QVariantMap &rec)
{
    return {rec.value("Nomer").toInt(), rec.value("Banka").toString(),
            rec.value("BankCode").toString(), rec.value("Smetka").toString(),
            rec.value("DDSSmet").toString()};
}

QList<BankRow> FromRecords(const QList<QVariantMap> &recs)
{
    QList<BankRow> rows;
    for (const QVariantMap &rec : recs)
        rows << FromRecord(rec);
    return rows;
}

} // namespace

class TBankForm::Writer : public lookup::LookupWriter
{
public:
    explicit Writer(TBankForm &form) : f(form) {}

    bool newRecord(QVariantMap *defaults) override
    {
        const QString refusal = CheckBankNewRow(f.model()->rowCount());
        if (!refusal.isEmpty()) {
            f.Message(PromptIcon::Warning, refusal);
            return false;
        }
        EmptyRecord(kFields, defaults);
        defaults->insert("DDSSmet", QString());
        return true;
    }

    bool checkCell(const QString &field, QVariant &value) override
    {
        const QString text = value.toString().trimmed();
        if (field == QLatin1String("Nomer")) {
            if (text.isEmpty()) {
                value = QVariant();
                return true;
            }
            bool ok = false;
            const int n = text.toInt(&ok);
            if (!ok || n < -32768 || n > 32767) {
                f.Message(PromptIcon::Error,
                          QStringLiteral("Невалидни данни! Номерът трябва да е цифров."));
                return false;
            }
            value = n;
        } else if (field == QLatin1String("Smetka") || field == QLatin1String("DDSSmet")) {
            value = NormalizeBankAccount(text).left(30);
        } else {
            value = text.left(field == QLatin1String("Banka") ? 40 : 30);
        }
        return true;
    }

    bool post(QVariantMap &rec, bool, QString *, bool *) override
    {
        f.SaveBuffer(FromRecords(BufferRecords(*f.model(), &rec, -1)));
        return true;
    }

    bool remove(const QVariantMap &) override
    {
        f.SaveBuffer(FromRecords(BufferRecords(*f.model(), nullptr, f.currentRow())));
        return true;
    }

private:
    TBankForm &f;
};

TBankForm::TBankForm(db::Database &db, const QString &workDir, bool cfgNom, QWidget *parent)
    : lookup::LookupDialog(parent), mDb(db), mWorkDir(workDir), mCfgNom(cfgNom),
      mWriter(std::make_unique<Writer>(*this))
{
    setWindowTitle(QStringLiteral("Банкови сметки"));
    resize(900, 480);
    model()->setColumns({{"Nomer", QStringLiteral("Номер"), Qt::AlignRight | Qt::AlignVCenter},
                         {"Banka", QStringLiteral("Банка")},
                         {"BankCode", QStringLiteral("BIC код")},
                         {"Smetka", QStringLiteral("Разплащателна сметка")},
                         {"DDSSmet", QStringLiteral("ДДС сметка")}});
    model()->setRows(kFields, {});
    model()->setOrder({{"Nomer"}, "Nomer"});
    setSearchBarVisible(false);
    setWriter(mWriter.get());
    setMode(Mode::Editor);
    grid()->setItemDelegate(new RowMarkDelegate([this](int row) { return Marked(row); }, grid()));
    grid()->setColumnWidth(1, 240);

    const QList<QPushButton *> buttons = AddButtonRow(this, {QStringLiteral("  &Запис"), {}});
    BtnSave = buttons[0];
    BtnCheck = buttons[1];
    exitButton()->setText(QStringLiteral("  &Изход"));
    SetCheck(false);
    connect(BtnSave, &QPushButton::clicked, this, &TBankForm::SaveClick);
    connect(BtnCheck, &QPushButton::clicked, this, &TBankForm::CheckClick);
}

TBankForm::~TBankForm()
{
    setWriter(nullptr);
}

QString TBankForm::BufferPath() const
{
    return QDir(mWorkDir).filePath(QString::fromLatin1(kBankBufferFile));
}

QList<BankRow> TBankForm::Rows() const
{
    return FromRecords(BufferRecords(*model(), nullptr, -1));
}

bool TBankForm::Marked(int row) const
{
    if (!CheckOn)
        return false;
    const BankRow r = FromRecord(model()->record(row));
    return !BankRowBlank(r) && !BankRowComplete(r);
}

void TBankForm::Message(PromptIcon icon, const QString &text)
{
    prompt().message(icon, windowTitle(), text);
}

void TBankForm::SaveBuffer(const QList<BankRow> &rows)
{
    QString error;
    if (!SaveBankBuffer(BufferPath(), rows, &error))
        Message(PromptIcon::Error, error);
    Changed = true;
}

void TBankForm::SetCheck(bool on)
{
    CheckOn = on;
    BtnCheck->setText(on ? QStringLiteral("  &Изключи проверка")
                         : QStringLiteral("  &Включи проверка"));
    grid()->viewport()->update();
}

void TBankForm::CheckClick()
{
    SetCheck(!CheckOn);
}

void TBankForm::FormActivate()
{
    mClosed = false;
    BankDat dat(mDb);
    if (!dat.EnsureTable()) {
        Message(PromptIcon::Warning, BankCreateErrorText(dat.lastError()));
        grid()->setEnabled(false);
        BtnSave->setEnabled(false);
        return;
    }
    QList<BankRow> rows;
    QString error;
    bool restored = false;
    if (QFile::exists(BufferPath())) {
        // Edits of an earlier opening that were never saved.
        restored = LoadBankBuffer(BufferPath(), &rows, &error);
        if (!restored)
            Message(PromptIcon::Error, error);
    }
    if (!restored && !dat.Load(&rows))
        Message(PromptIcon::Error, db::errorMessage(dat.lastError()));
    QList<QVariantList> values;
    for (const BankRow &r : rows)
        values << QVariantList{r.nomer ? QVariant(r.nomer) : QVariant(), r.banka, r.bankCode,
                               r.smetka, r.ddsSmet};
    model()->setRows(kFields, values);
    if (restored) {
        Changed = true;
    } else {
        SaveBuffer(rows);
        Changed = false;
    }
    setCurrentRow(0);
    SetCheck(false);
    grid()->setFocus();
}

bool TBankForm::SaveClick()
{
    if (!postEdit())
        return false;
    if (!mCfgNom) {
        Message(PromptIcon::Error, reg::NoRightText());
        return false;
    }
    const int current = currentRow();
    SetCheck(true);
    const QList<BankRow> rows = Rows();
    if (FirstBadBankRow(rows) >= 0) {
        Message(PromptIcon::Warning, BankIncompleteText());
        setCurrentRow(current);
        return false;
    }
    BankDat dat(mDb);
    if (!dat.Save(rows)) {
        // BANK keeps its rows and the work file keeps the edits.
        Message(PromptIcon::Error, db::errorMessage(dat.lastError()));
        setCurrentRow(current);
        return false;
    }
    QFile::remove(BufferPath());
    Changed = false;
    setCurrentRow(current);
    return true;
}

void TBankForm::done(int r)
{
    if (!mClosed && grid()->isEnabled()) {
        mClosed = true;
        postEdit();
        if (Changed && prompt().ask(PromptIcon::Question, windowTitle(),
                                    QStringLiteral("Желаете ли да запазите направените промени ?"),
                                    false))
            SaveClick();
        if (!Changed)
            QFile::remove(BufferPath());
        model()->setRows(kFields, {});
    }
    lookup::LookupDialog::done(r);
}

} // namespace mirt::vatregs
