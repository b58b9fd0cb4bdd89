// The invoice or note and the VAT self-charge protocol issued from an accounting document: the
// type's checks against the company's VAT registration and the two forms, as the entry form,
// its stock lines and the batch editor open them.
#pragma once

#include "FacturiDoc.h"

#include <QSqlDatabase>
#include <QString>

class QWidget;

namespace mirt::db {
class Database;
}

namespace mirt::docs {
class TFacForm;
}

namespace mirt::entry {

class TEntryForm;

// The invoice form's view of the system parameters and where it finds the EU VAT rates.
docs::FacParams FacParamsFromSession();
QString FacEuRatesPath();

// What the issued-document form is opened with.
struct IssueFields
{
    QString type, numb, date, kontrCode;
    QString caption;      // empty: the form's own
    double totalSum = 0;  // not 0: the stock lines of rowKey are taken over
    int rowKey = 0;
    QString stockTable = QStringLiteral("EMAT");
    bool stockByName = false;
};

// The issued document's caption: the type's name (its code when the nomenclature has no
// name for it) + ": " + number + "/" + date.
QString IssueCaption(const QString &typeName, const QString &type, const QString &numb,
                     const QString &date);

// A type the company's VAT registration does not allow is refused with its message (false);
// otherwise "ДДС-ПР" and "ПРОТ" open the protocol, every other type the invoice form.
bool IssueInvoiceOrProtocol(db::Database &db, const QSqlDatabase &work, const IssueFields &f,
                            QWidget *parent);
// The invoice form's public fields from what it is opened with.
void SetInvoiceFields(docs::TFacForm &f, const IssueFields &in);
// The two forms with their fields set, shown modally.
void ShowInvoiceForm(db::Database &db, const QSqlDatabase &work, const IssueFields &f,
                     QWidget *parent);
void ShowProtocolForm(db::Database &db, const QSqlDatabase &work, const IssueFields &f,
                      QWidget *parent);

// The entry form's issue button: the header checked, then the document issued.
void FacBtnClick(TEntryForm &form, db::Database &db);
void InstallIssueButton(TEntryForm *form, db::Database &db);

} // namespace mirt::entry
