// What the entry form issues from the document being entered (an invoice or note, a VAT
// self-charge protocol, a cash order) and the editor options it keeps per user in DSPar.XML.
#pragma once

#include "EntryDoc.h"

#include <QString>
#include <QStringList>

namespace mirt::entry {

class PostingGrid;

// The options file of the work directory; a missing or unreadable one gives the defaults,
// fields the file lacks read as false.
EntryOptions LoadOptions(const QString &workDir, int sysNom);
// Writes it whole (a failure is ignored by the caller).
bool SaveOptions(const QString &workDir, const EntryOptions &o);

// The issue button of a type: enabled with its caption, or disabled.
struct IssueButton
{
    bool enabled = false;
    QString caption;
};
IssueButton IssueButtonFor(const QString &type, int loadDocKey);
// The caption of the disabled button, and every caption the button can take.
QString IdleIssueCaption();
QStringList IssueCaptions();

enum class IssueKind { Invoice, Protocol, Order };
IssueKind IssueKindOf(const QString &type);
// The refusal of issuing an invoice or protocol of the type, empty when allowed.
QString IssueRefusal(const QString &type, bool ddsReg, int ddsVidReg);

// The cash of the document: a payment order takes the postings whose credit account begins
// with "50", a receipt those whose debit account does. Amounts summed at totalDec.
double CashAmount(const PostingGrid &grid, bool payment, int totalDec);

inline constexpr const char *kNoHeaderData = "Не са въведени основни данни за документа!";
inline constexpr const char *kDelAllQuestion =
    "ВНИМАНИЕ!\nЩе бъдат изтрити всички контировки.\nСигурни ли сте ?";

} // namespace mirt::entry
