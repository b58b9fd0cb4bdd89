// The grid editor of a small key table (TSpecSmetForm "Специални сметки", TSmetGrForm
// "Раздели и групи сметки ") on the lookup dialog in editor mode.
#pragma once

#include "KeyTableDat.h"
#include "LookupDialog.h"

#include <memory>

namespace mirt::reg {

class TKeyTableForm : public lookup::LookupDialog, public lookup::LookupWriter
{
    Q_OBJECT
public:
    TKeyTableForm(const QString &caption, const QString &table, QList<TKeyTableDat::Field> fields,
                  QString deleteQuestionHead, QWidget *parent = nullptr);
    ~TKeyTableForm() override;

    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;

private:
    TKeyTableDat &dat();
    QString mTable;
    QList<TKeyTableDat::Field> mFields;
    QString mDeleteHead;
    std::unique_ptr<TKeyTableDat> mDat;
};

class TSpecSmetForm : public TKeyTableForm
{
    Q_OBJECT
public:
    explicit TSpecSmetForm(QWidget *parent = nullptr);
};

class TSmetGrForm : public TKeyTableForm
{
    Q_OBJECT
public:
    explicit TSmetGrForm(QWidget *parent = nullptr);
};

} // namespace mirt::reg
