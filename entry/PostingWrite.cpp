#include "PostingWrite.h"

#include "Database.h"
#include "EntryRules.h"
#include "StoredProc.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::entry {

namespace {
QString NoSpaces(QString s)
{
    return s.remove(QLatin1Char(' '));
}
} // namespace

TPostingWriter::TPostingWriter(EntryDb &db, const QSqlDatabase &work, const QString &matTable,
                               const QString &valTable)
    : mDb(db), mWork(work), mMat(matTable), mVal(valTable)
{
}

std::optional<SmetInfo> TPostingWriter::Smet(const QString &smetka)
{
    auto it = mSmet.find(smetka);
    if (it == mSmet.end())
        it = mSmet.insert(smetka, mDb.Smet(smetka));
    return *it;
}

int TPostingWriter::NewLink(const QString &smetka, const std::array<QString, 6> &codes, bool *ok)
{
    const std::optional<SmetInfo> s = Smet(smetka);
    const ObjectOfAccount o = s ? entry::GetObjectLevel(s->stru) : ObjectOfAccount{};
    db::StoredProc sp(mDb.database(), QStringLiteral("NEWLINK"));
    sp.setParam("WSMETKA", smetka);
    for (int i = 0; i < 6; ++i)
        sp.setParam(QStringLiteral("WANAL%1").arg(i + 1), codes[i]);
    sp.setParam("WQUANTSET", o.quantKind);
    sp.setParam("WOBEKTANAL", o.level);
    sp.setParam("WOBEKTNOM", o.nom);
    sp.setParam("OLDLINKKEY", 0);
    *ok = sp.ExecProc();
    if (!*ok) {
        error = sp.lastError();
        return 0;
    }
    return sp.param("LINK_KEY").toInt();
}

bool TPostingWriter::WritePair(const PostingHeader &h, int docKey, int statia,
                               const PostingSide &dt, const PostingSide &kt, double amount)
{
    failedStep = Step::None;
    error.clear();
    bool ok = false;
    const int dtKey = NewLink(dt.smetka, dt.codes, &ok);
    int ktKey = 0;
    if (ok)
        ktKey = NewLink(kt.smetka, kt.codes, &ok);
    if (!ok) {
        failedStep = Step::Link;
        return false;
    }
    db::StoredProc sp(mDb.database(), QStringLiteral("UPDATE_CONT"));
    sp.setParam("WYEAR", h.year);
    sp.setParam("WMESEC", h.month);
    sp.setParam("DOCKEY", docKey);
    sp.setParam("STATIA", statia);
    sp.setParam("DTKEY", dtKey);
    sp.setParam("KTKEY", ktKey);
    sp.setParam("DOCSTATUS", 0);
    sp.setParam("DOCTYPE", h.type);
    sp.setParam("DOCNUMB", h.numb);
    sp.setParam("DOCDATE", h.date);
    sp.setParam("DOCARC", h.arc);
    sp.setParam("DOCARCN", h.arcN);
    sp.setParam("DTSMET", dt.smetka);
    sp.setParam("KTSMET", kt.smetka);
    for (int i = 0; i < 6; ++i) {
        sp.setParam(QStringLiteral("DTANAL%1").arg(i + 1), dt.codes[i]);
        sp.setParam(QStringLiteral("KTANAL%1").arg(i + 1), kt.codes[i]);
    }
    sp.setParam("SUMA", amount);
    const bool vat = (!VATPurchaseAcc.isEmpty() && dt.smetka.startsWith(VATPurchaseAcc)) ||
                     (!VATSalesAcc.isEmpty() && kt.smetka.startsWith(VATSalesAcc));
    sp.setParam("DDSSUMA", vat ? amount : 0.0);
    sp.setParam("CONTKEY", 0);
    sp.setParam("OLDCONTKEY", 0);
    sp.setParam("DOCACC", h.docAcc);
    if (!sp.ExecProc()) {
        failedStep = Step::Cont;
        error = sp.lastError();
        return false;
    }
    const int contKey = sp.param("RCONTKEY").toInt();
    if (!dt.kind.trimmed().isEmpty() && !WriteQuant(h, docKey, contKey, dtKey, dt, true))
        return false;
    if (!kt.kind.trimmed().isEmpty() && !WriteQuant(h, docKey, contKey, ktKey, kt, false))
        return false;
    return true;
}

bool TPostingWriter::WriteQuant(const PostingHeader &h, int docKey, int contKey, int linkKey,
                                const PostingSide &side, bool debit)
{
    const QString kind = side.kind.trimmed();
    const bool currency = kind == KindLabel(1);
    auto fail = [&](const QString &text) {
        failedStep = Step::Quant;
        failedDebit = debit;
        error = text;
        return false;
    };
    QSqlQuery q(mWork);
    q.prepare(currency
                  ? QStringLiteral("SELECT Val, Quant, ValME, Suma, DostSt, BNBKurs FROM ") + mVal +
                        QStringLiteral(" WHERE AnalKey = ? ORDER BY WKey")
                  : QStringLiteral("SELECT Mat, Val, ValSt, Quant, LevaSt, DostSt, DiscountProc, "
                                   "Discount, DDSProc, DDS, Akciz FROM ") +
                        mMat + QStringLiteral(" WHERE AnalKey = ? ORDER BY WKey"));
    q.addBindValue(side.analKey);
    if (!q.exec())
        return fail(q.lastError().text());
    db::StoredProc sp(mDb.database(),
                      currency ? QStringLiteral("UPDATE_VDOC") : QStringLiteral("UPDATE_MDOC"));
    const QString kindDigit = QString::number(KindOfLabel(kind) - 1);
    while (q.next()) {
        sp.clear();
        sp.setParam("WYEAR", h.year);
        sp.setParam("WMESEC", h.month);
        sp.setParam("DOCKEY", docKey);
        sp.setParam("CONTKEY", contKey);
        sp.setParam("TIPKONT", debit ? 1 : 2);
        sp.setParam("ANALKEY", linkKey);
        if (currency) {
            sp.setParam("VALKEY", NoSpaces(q.value(0).toString()));
            sp.setParam("QUANT", q.value(1).toDouble());
            sp.setParam("VALME", q.value(2).toInt());
            sp.setParam("DOCST", q.value(3).toDouble());
            sp.setParam("DOSTST", q.value(4).toDouble());
            sp.setParam("BNBKURS", q.value(5).toDouble());
        } else {
            sp.setParam("MATKEY", kindDigit + NoSpaces(q.value(0).toString()));
            sp.setParam("VALKEY", NoSpaces(q.value(1).toString()));
            sp.setParam("VALST", q.value(2).toDouble());
            sp.setParam("QUANT", q.value(3).toDouble());
            sp.setParam("DOCST", q.value(4).toDouble());
            sp.setParam("DOSTST", q.value(5).toDouble());
            sp.setParam("OTSPROC", q.value(6).toDouble());
            sp.setParam("OTSSUMA", q.value(7).toDouble());
            sp.setParam("DDSPROC", q.value(8).toDouble());
            sp.setParam("DDSSUMA", q.value(9).toDouble());
            sp.setParam("AKCIZ", q.value(10).toDouble());
        }
        if (!sp.ExecProc())
            return fail(sp.lastError());
    }
    return true;
}

} // namespace mirt::entry
