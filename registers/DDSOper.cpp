#include "DDSOper.h"
#include "Database.h"

#include "SysParEx.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::vatregs {

namespace {

const QStringList kFields = {"Oper", "Name", "PercDDS", "DanKredit", "DnevPos", "KoefKt"};

DDSOperBufRow FromRecord(const QVariantMap &rec)
{
    return {rec.value("Oper").toInt(),         rec.value("Name").toString(),
            rec.value("PercDDS").toString(),   rec.value("DanKredit").toString(),
            rec.value("DnevPos").toString(),   rec.value("KoefKt").toString()};
}

QVariantList ToValues(const DDSOperBufRow &r)
{
    return {r.oper, r.name, r.percDDS, r.danKredit, r.dnevPos, r.koefKt};
}

DDSOperColumn ColumnOf(const QString &field)
{
    return DDSOperColumn(kFields.indexOf(field));
}

} // namespace

// The grid's edits go into the buffer only; the buffer file follows every post and delete.
class TDDSOperForm::Writer : public lookup::LookupWriter
{
public:
    explicit Writer(TDDSOperForm &form) : f(form) {}

    bool newRecord(QVariantMap *defaults) override
    {
        EmptyRecord(kFields, defaults);
        return true;
    }

    bool checkCell(const QString &field, QVariant &value) override
    {
        lookup::LookupModel *m = f.model();
        const int oper = m->editRecord().value("Oper").toInt();
        if (!m->editingNew() && IsBuiltInDDSOper(oper)) {
            f.Message(PromptIcon::Warning,
                      QStringLiteral("ДДС-операция: ") + QString::number(oper) + " " +
                          m->editRecord().value("Name").toString() +
                          QStringLiteral(" е служебно дефинирана и не може да бъде "
                                         "променяна!"));
            return false;
        }
        const QString text = value.toString().trimmed();
        if (field == QLatin1String("Oper")) {
            if (!m->editingNew()) {
                // The code is the row's key in DDSOPER: a new code is a new row.
                f.Message(PromptIcon::Error,
                          QStringLiteral("Кодът на записана операция не може да бъде "
                                         "променян."));
                return false;
            }
            bool ok = false;
            const int code = text.toInt(&ok);
            const QString msg = CheckDDSOperCode(ok ? code : 0);
            if (!msg.isEmpty()) {
                f.Message(PromptIcon::Error, msg);
                return false;
            }
            value = code;
            return true;
        }
        if (field == QLatin1String("Name")) {
            value = text.left(60);
            return true;
        }
        const QString msg = CheckDDSOperPick(ColumnOf(field), text, oper);
        if (!msg.isEmpty()) {
            f.Message(PromptIcon::Error, msg);
            return false;
        }
        value = text;
        return true;
    }

    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *) override
    {
        const DDSOperBufRow row = FromRecord(rec);
        if (!isNew && IsBuiltInDDSOper(row.oper))
            return true; // read-only: nothing changed
        QString msg = CheckDDSOperRow(row);
        if (msg.isEmpty()) {
            const int edit = f.model()->editRow();
            for (int r = 0; r < f.model()->rowCount(); ++r)
                if (r != edit && f.model()->value(r, "Oper").toInt() == row.oper) {
                    msg = QStringLiteral("Операция с код %1 вече има в списъка.").arg(row.oper);
                    *focusField = QStringLiteral("Oper");
                    break;
                }
        }
        if (!msg.isEmpty()) {
            f.Message(PromptIcon::Error, msg);
            return false;
        }
        f.SaveBuffer(f.RowsWith(&rec, -1));
        return true;
    }

    bool remove(const QVariantMap &rec) override
    {
        if (!f.Allowed())
            return false;
        const int oper = rec.value("Oper").toInt();
        const QString name = rec.value("Name").toString();
        DDSOperDat dat(f.mDb);
        if (const QString m = dat.DeleteRefusal(oper, name); !m.isEmpty()) {
            f.Message(IsBuiltInDDSOper(oper) ? PromptIcon::Warning : PromptIcon::Error, m);
            return false;
        }
        if (!prompt().ask(PromptIcon::Question, QStringLiteral("Изтриване на ДДС-операция..."),
                          DDSOperDeleteQuestion(oper, name), true))
            return false;
        bool refused = false;
        if (const QString m = dat.Delete(oper, name, &refused); !m.isEmpty()) {
            f.Message(PromptIcon::Error, m);
            return false;
        }
        const int row = f.model()->find("Oper", oper);
        f.SaveBuffer(f.RowsWith(nullptr, row));
        return true;
    }

private:
    TDDSOperForm &f;
};

TDDSOperForm::TDDSOperForm(db::Database &db, const QString &workDir, bool cfgDDS,
                           QWidget *parent)
    : lookup::LookupDialog(parent), mDb(db), mWorkDir(workDir), mCfgDDS(cfgDDS),
      mWriter(std::make_unique<Writer>(*this))
{
    setWindowTitle(QStringLiteral("Операции по ДДС"));
    resize(980, 520);
    model()->setColumns({{"Oper", QStringLiteral("Операция"), Qt::AlignRight | Qt::AlignVCenter},
                         {"Name", QStringLiteral("Описание")},
                         {"PercDDS", QStringLiteral("Ставка")},
                         {"DanKredit", QStringLiteral("Дан.кт")},
                         {"DnevPos", QStringLiteral("Позиция в дневника по ДДС")},
                         {"KoefKt", QStringLiteral("Коеф.част.ДК")}});
    model()->setRows(kFields, {});
    model()->setOrder({{"Oper"}, "Oper"});
    setSearchBarVisible(false);
    setWriter(mWriter.get());
    setMode(Mode::Editor);

    // The journal positions offered follow the code of the row (FillDnevPosList).
    auto picks = [this](const QStringList &list) {
        return new PickListDelegate([list](const QModelIndex &) { return list; }, grid());
    };
    grid()->setItemDelegateForColumn(2, picks(DDSPercItems()));
    grid()->setItemDelegateForColumn(3, picks(DDSDanKreditItems()));
    grid()->setItemDelegateForColumn(
        4, new PickListDelegate(
               [this](const QModelIndex &i) {
                   return DnevPosList(model()->value(i.row(), "Oper").toInt());
               },
               grid()));
    grid()->setItemDelegateForColumn(5, picks(DDSKoefKtItems()));
    grid()->setColumnWidth(1, 260);
    grid()->setColumnWidth(4, 300);

    const QList<QPushButton *> buttons =
        AddButtonRow(this, {QStringLiteral("&Запис"), QStringLiteral("&Доставки по подразбиране"),
                            QStringLiteral("&Експорт"), QStringLiteral("&Импорт")});
    BtnSave = buttons[0];
    BtnDefault = buttons[1];
    BtnExport = buttons[2];
    BtnImport = buttons[3];
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveToDatabase(false); });
    connect(BtnDefault, &QPushButton::clicked, this, &TDDSOperForm::DefaultClick);
    connect(BtnExport, &QPushButton::clicked, this, &TDDSOperForm::ExportClick);
    connect(BtnImport, &QPushButton::clicked, this, &TDDSOperForm::ImportClick);
}

TDDSOperForm::~TDDSOperForm()
{
    setWriter(nullptr);
}

QString TDDSOperForm::BufferPath() const
{
    return QDir(mWorkDir).filePath(QStringLiteral("DDSOPER.CDS"));
}

void TDDSOperForm::Message(PromptIcon icon, const QString &text)
{
    prompt().message(icon, windowTitle(), text);
}

bool TDDSOperForm::Allowed()
{
    if (mCfgDDS)
        return true;
    Message(PromptIcon::Error, reg::NoRightText());
    return false;
}

QList<DDSOperBufRow> TDDSOperForm::RowsWith(const QVariantMap *edit, int skipRow) const
{
    QList<DDSOperBufRow> rows;
    for (const QVariantMap &rec : BufferRecords(*model(), edit, skipRow))
        rows << FromRecord(rec);
    return rows;
}

QList<DDSOperBufRow> TDDSOperForm::Rows() const
{
    return RowsWith(nullptr, -1);
}

void TDDSOperForm::SetRows(const QList<DDSOperBufRow> &rows)
{
    QList<QVariantList> values;
    for (const DDSOperBufRow &r : rows)
        values << ToValues(r);
    model()->setRows(kFields, values);
}

void TDDSOperForm::SaveBuffer(const QList<DDSOperBufRow> &rows)
{
    QString error;
    if (!SaveDDSOperFile(BufferPath(), rows, &error))
        Message(PromptIcon::Error, error);
}

void TDDSOperForm::FormActivate()
{
    if (Tag == 1)
        return;
    QList<DDSOperBufRow> rows;
    QString error;
    bool loaded = false;
    if (QFile::exists(BufferPath())) {
        // Edits of a run that ended with the form open come back, once they pass the checks.
        loaded = LoadDDSOperFile(BufferPath(), &rows, false, &error);
        if (!loaded)
            Message(PromptIcon::Error, error);
    }
    if (!loaded) {
        DDSOperDat dat(mDb);
        if (!dat.Load(&rows))
            Message(PromptIcon::Error, db::errorMessage(dat.lastError()));
    }
    SetRows(rows);
    SaveBuffer(rows);
    setCurrentRow(0);
    grid()->setFocus();
    Tag = 1;
}

bool TDDSOperForm::SaveToDatabase(bool closing)
{
    model()->cancelEdit();
    const int oper = model()->value(currentRow(), "Oper").toInt();
    auto restore = [&] {
        const int r = model()->find("Oper", oper);
        setCurrentRow(r >= 0 ? r : 0);
    };
    if (!Allowed())
        return false;
    DDSOperDat dat(mDb);
    if (!dat.Save(Rows())) {
        // Nothing was written; the buffer file keeps the edits for the next opening.
        Message(PromptIcon::Error, DDSOperSaveErrorText(dat.lastError()));
        restore();
        return false;
    }
    if (!closing) {
        Message(PromptIcon::Information,
                QStringLiteral("Успешен заопис на операциите по ДДС в базата данни."));
        restore();
    } else {
        SetRows({});
        QFile::remove(BufferPath());
    }
    return true;
}

void TDDSOperForm::DefaultClick()
{
    if (!Allowed())
        return;
    if (!prompt().ask(PromptIcon::Question, windowTitle(),
                      QStringLiteral("Внимание!\nЗа да определите доставките по подразбиране "
                                     "най-нпред трябва да бъдат запазени опрецаиите по ДДС в "
                                     "базата данните.\nДа бъдат ли съхранени промените в "
                                     "базата данни ?"),
                      false))
        return;
    // The groups are filled from DDSOPER: a refused write would offer stale codes.
    if (!SaveToDatabase(false) || !SysparExForm)
        return;
    QString error;
    if (!ChooseDDSDefaults(mDb, SysparExForm, &error))
        Message(PromptIcon::Error, db::errorMessage(error));
}

void TDDSOperForm::ExportClick()
{
    postEdit();
    const QString path =
        ChooseFile(this, true, DialogDir, QStringLiteral("DDSOper"), CdsFileFilter());
    if (path.isEmpty())
        return;
    QString error;
    if (!SaveDDSOperFile(path, Rows(), &error))
        Message(PromptIcon::Error, error);
}

void TDDSOperForm::ImportClick()
{
    const QString path = ChooseFile(this, false, DialogDir, QString(), CdsFileFilter());
    if (path.isEmpty())
        return;
    QList<DDSOperBufRow> rows;
    QString error;
    if (!LoadDDSOperFile(path, &rows, false, &error)) {
        Message(PromptIcon::Error, error);
        return;
    }
    model()->cancelEdit();
    SetRows(rows);
    SaveBuffer(rows);
    setCurrentRow(0);
}

void TDDSOperForm::done(int r)
{
    if (Tag == 1)
        SaveToDatabase(true);
    Tag = 0;
    lookup::LookupDialog::done(r);
}

} // namespace mirt::vatregs
