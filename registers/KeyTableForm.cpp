#include "KeyTableForm.h"

#include "ChartSession.h"
#include "MirtLibQt.h"
#include "Prompt.h"

#include <QLineEdit>

namespace mirt::reg {

TKeyTableForm::TKeyTableForm(const QString &caption, const QString &table,
                             QList<TKeyTableDat::Field> fields, QString deleteQuestionHead,
                             QWidget *parent)
    : LookupDialog(parent), mTable(table), mFields(std::move(fields)),
      mDeleteHead(std::move(deleteQuestionHead))
{
    setWindowTitle(caption);
    QList<lookup::Column> cols;
    for (const auto &f : mFields)
        cols << lookup::Column{f.name, f.title};
    model()->setColumns(cols);
    setOrders({{QString(), {{mFields.first().name}, mFields.first().name}, -1, {}, {}}});
    setFilterButtons(QString(), QString());
    searchBox()->hide();
    setWriter(this);
    setMode(Mode::Editor);
    setLoader([this](lookup::LookupModel &m, QString *err) {
        if (!ChartSess().db) {
            *err = QStringLiteral("няма връзка с базата данни");
            return false;
        }
        QList<QVariantList> rows;
        if (!dat().Load(&rows)) {
            *err = dat().lastError();
            return false;
        }
        QStringList names;
        for (const auto &f : mFields)
            names << f.name;
        m.setRows(names, rows);
        return true;
    });
}

TKeyTableForm::~TKeyTableForm() = default;

TKeyTableDat &TKeyTableForm::dat()
{
    if (!mDat)
        mDat = std::make_unique<TKeyTableDat>(*ChartSess().db, mTable, mFields);
    return *mDat;
}

bool TKeyTableForm::newRecord(QVariantMap *defaults)
{
    for (const auto &f : mFields)
        defaults->insert(f.name, QString());
    return true;
}

bool TKeyTableForm::checkCell(const QString &field, QVariant &value)
{
    for (const auto &f : mFields)
        if (f.name == field && f.maxLen > 0)
            value = value.toString().trimmed().left(f.maxLen);
    return true;
}

bool TKeyTableForm::post(QVariantMap &rec, bool isNew, QString *focusField, bool *)
{
    QString msg = dat().Check(rec, focusField);
    if (!msg.isEmpty()) {
        prompt().message(PromptIcon::Warning, windowTitle(), msg);
        return false;
    }
    const QString oldKey = isNew ? QString() : model()->editOriginal().value(mFields.first().name).toString();
    if (!dat().Save(rec, oldKey)) {
        prompt().message(PromptIcon::Error, windowTitle(), dat().lastError());
        return false;
    }
    return true;
}

bool TKeyTableForm::remove(const QVariantMap &rec)
{
    const QString key = rec.value(mFields.first().name).toString();
    if (!prompt().ask(PromptIcon::Question, windowTitle(),
                      mDeleteHead + key + QStringLiteral(".") + QLatin1Char('\r')
                          + QStringLiteral("Сигурни ли сте ?"),
                      false))
        return false;
    if (!dat().Delete(key)) {
        prompt().message(PromptIcon::Error, windowTitle(), dat().lastError());
        return false;
    }
    return true;
}

TSpecSmetForm::TSpecSmetForm(QWidget *parent)
    : TKeyTableForm(QStringLiteral("Специални сметки"), QStringLiteral("SPECSMET"),
                    {{"DANNOMER", QStringLiteral("Специална сметка"), 10, true},
                     {"SMETKA", QStringLiteral("Използвана сметка"), 10, true}},
                    QStringLiteral("Изтриване на специална сметка "), parent)
{
}

TSmetGrForm::TSmetGrForm(QWidget *parent)
    : TKeyTableForm(QStringLiteral("Раздели и групи сметки "), QStringLiteral("SMETGR"),
                    {{"GRUPA", QStringLiteral("Раздел (група)"), 2, true},
                     {"NAME", QStringLiteral("Наименование"), 30, false}},
                    QStringLiteral("Изтриване на раздел (група) "), parent)
{
}

} // namespace mirt::reg
