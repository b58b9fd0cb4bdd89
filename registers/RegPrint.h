// The print layouts of the contractor, stock, currency and rate registers, and the model
// they print from (register rows in a fixed column order).
#pragma once

#include "RegDb.h"
#include "Report.h"

#include <QDate>
#include <QStandardItemModel>

#include <memory>

namespace mirt::reg {

// A model of rows with the given columns (values keep their types for the masks).
std::unique_ptr<QStandardItemModel> RowsModel(const QList<Row> &rows, const QStringList &columns);

// Page header shared by the four layouts: company top left, title, date, page.
class RegisterLayout : public report::Report
{
public:
    QString SysName;
    QDate PrintDate = QDate::currentDate();

protected:
    void AddHeader(const QString &title, bool withDate = true);
    void BeforePrint() override;
    report::Element *mFirma = nullptr;
    report::Element *mDate = nullptr;
};

// "К О Н Т Р А Г Е Н Т И": A4 landscape, two lines per contractor, the second only with an IBAN.
class TRepKontrForm : public RegisterLayout
{
public:
    static const QStringList &ModelColumns();
    TRepKontrForm();
    // Right-aligned codes in code order right-align the code and its title.
    void SetCodeRight(bool right);

private:
    report::Element *mCodeTitle1, *mCodeTitle2, *mCode;
};

// One stock kind, A4 portrait; the title is the kind name upper-cased.
class TRepMatForm : public RegisterLayout
{
public:
    static const QStringList &ModelColumns();
    TRepMatForm();
    void SetKind(const QString &kindName);
    void SetCodeRight(bool right);

private:
    report::Element *mTitle, *mCodeTitle, *mCode;
};

class TRepValForm : public RegisterLayout
{
public:
    static const QStringList &ModelColumns();
    TRepValForm();
    void SetCodeRight(bool right);

private:
    report::Element *mCodeTitle, *mCode;
};

class TRepVKursForm : public RegisterLayout
{
public:
    static const QStringList &ModelColumns();
    TRepVKursForm();
};

} // namespace mirt::reg
