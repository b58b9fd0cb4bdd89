#include "DDSStav.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::vatregs {

namespace {

const QStringList kFields = {"Strana", "Prefix", "Stavka"};

DDSEURow FromRecord(const QVariantMap &rec)
{
    return {rec.value("Strana").toString(), rec.value("Prefix").toString(),
            rec.value("Stavka").toDouble()};
}

} // namespace

class TDDSStavForm::Writer : public lookup::LookupWriter
{
public:
    explicit Writer(TDDSStavForm &form) : f(form) {}

    bool newRecord(QVariantMap *defaults) override
    {
        EmptyRecord(kFields, defaults);
        return true;
    }

    bool checkCell(const QString &field, QVariant &value) override
    {
        const QString text = value.toString();
        QString msg;
        if (field == QLatin1String("Prefix")) {
            QString stored;
            msg = CheckDDSEUPrefix(text.trimmed(), &stored);
            value = stored;
        } else if (field == QLatin1String("Stavka")) {
            double v = 0;
            msg = CheckDDSEUStavka(text, &v);
            value = v;
        } else {
            value = text.trimmed().left(40);
        }
        if (!msg.isEmpty()) {
            f.Message(PromptIcon::Error, msg);
            return false;
        }
        return true;
    }

    bool post(QVariantMap &rec, bool, QString *, bool *) override
    {
        const QString msg = CheckDDSEURow(FromRecord(rec));
        if (!msg.isEmpty()) {
            f.Message(PromptIcon::Error, msg);
            return false;
        }
        return true;
    }

    bool remove(const QVariantMap &rec) override
    {
        return prompt().ask(PromptIcon::Question, QStringLiteral("Изтриване..."),
                            DDSEUDeleteQuestion(rec.value("Strana").toString()), true);
    }

private:
    TDDSStavForm &f;
};

TDDSStavForm::TDDSStavForm(const QString &dataDir, bool cfgDDS, QWidget *parent)
    : lookup::LookupDialog(parent), mDataDir(dataDir), mCfgDDS(cfgDDS),
      mWriter(std::make_unique<Writer>(*this))
{
    setWindowTitle(QStringLiteral("Ставки по ДДС в ЕС"));
    resize(560, 480);
    model()->setColumns({{"Strana", QStringLiteral("Страна")},
                         {"Prefix", QStringLiteral("Код")},
                         {"Stavka", QStringLiteral("Стандартна ставка"),
                          Qt::AlignRight | Qt::AlignVCenter}});
    model()->setRows(kFields, {});
    model()->setOrder({{"Strana"}, "Strana"});
    setSearchBarVisible(false);
    setWriter(mWriter.get());
    setMode(Mode::Editor);
    grid()->setColumnWidth(0, 240);

    const QList<QPushButton *> buttons = AddButtonRow(
        this, {QStringLiteral("&Запис"), QStringLiteral("&Експорт"), QStringLiteral("И&мпорт")});
    BtnSave = buttons[0];
    BtnExport = buttons[1];
    BtnImport = buttons[2];
    connect(BtnSave, &QPushButton::clicked, this, &TDDSStavForm::SaveClick);
    connect(BtnExport, &QPushButton::clicked, this, &TDDSStavForm::ExportClick);
    connect(BtnImport, &QPushButton::clicked, this, &TDDSStavForm::ImportClick);
}

TDDSStavForm::~TDDSStavForm()
{
    setWriter(nullptr);
}

QString TDDSStavForm::FilePath() const
{
    return QDir(mDataDir).filePath(QString::fromLatin1(kDDSEUFile));
}

QList<DDSEURow> TDDSStavForm::Rows() const
{
    QList<DDSEURow> rows;
    for (const QVariantMap &rec : BufferRecords(*model(), nullptr, -1))
        rows << FromRecord(rec);
    return rows;
}

void TDDSStavForm::Message(PromptIcon icon, const QString &text)
{
    prompt().message(icon, windowTitle(), text);
}

void TDDSStavForm::SetRows(const QList<DDSEURow> &rows)
{
    QList<QVariantList> values;
    for (const DDSEURow &r : rows)
        values << QVariantList{r.strana, r.prefix, r.stavka};
    model()->setRows(kFields, values);
    setCurrentRow(0);
}

void TDDSStavForm::FormActivate()
{
    mClosed = false;
    QList<DDSEURow> rows;
    QString error;
    if (QFile::exists(FilePath()) && !LoadDDSEUFile(FilePath(), &rows, &error))
        Message(PromptIcon::Error, error);
    SetRows(rows);
    grid()->setFocus();
}

bool TDDSStavForm::WriteFile(bool report)
{
    if (!postEdit())
        return false;
    if (!mCfgDDS) {
        Message(PromptIcon::Error, reg::NoRightText());
        return false;
    }
    QString error;
    if (!SaveDDSEUFile(FilePath(), Rows(), &error)) {
        Message(PromptIcon::Error, error);
        return false;
    }
    if (report)
        Message(PromptIcon::Information, QStringLiteral("Успешен запис на ДДС-ставките."));
    return true;
}

bool TDDSStavForm::SaveClick()
{
    return WriteFile(true);
}

void TDDSStavForm::ExportClick()
{
    if (!postEdit())
        return;
    const QString path =
        ChooseFile(this, true, DialogDir, QStringLiteral("DDSSTAV"), CdsFileFilter());
    if (path.isEmpty())
        return;
    QString error;
    if (!SaveDDSEUFile(path, Rows(), &error))
        Message(PromptIcon::Error, error);
}

void TDDSStavForm::ImportClick()
{
    const QString path = ChooseFile(this, false, DialogDir, QString(), CdsFileFilter());
    if (path.isEmpty())
        return;
    QList<DDSEURow> rows;
    QString error;
    if (!LoadDDSEUFile(path, &rows, &error)) {
        Message(PromptIcon::Error, error);
        return;
    }
    model()->cancelEdit();
    SetRows(rows); // the rates file gets them only on a save
}

void TDDSStavForm::done(int r)
{
    if (!mClosed) {
        mClosed = true;
        const bool save =
            prompt().ask(PromptIcon::Question, windowTitle(),
                         QStringLiteral("Желаете ли да запазите направените промени ?"), false) ||
            !prompt().ask(PromptIcon::Question, windowTitle(),
                          QStringLiteral("Моля подтвърдете, че не желаете да запазите "
                                         "направените промени ?"),
                          false);
        if (save)
            WriteFile(false);
        model()->cancelEdit();
        model()->setRows(kFields, {});
    }
    lookup::LookupDialog::done(r);
}

} // namespace mirt::vatregs
