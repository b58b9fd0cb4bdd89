#include "DocSave.h"

#include "AutoNumb.h"
#include "Database.h"
#include "DocWrite.h"
#include "MirtLibQt.h"
#include "PostingWrite.h"
#include "Prompt.h"
#include "RegDb.h"
#include "StoredProc.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::entry {

namespace {

QString NoSpaces(QString s) { return s.remove(QLatin1Char(' ')); }

QString LinesText(double sum, int decimals)
{
    return Trim(RealToStr(20, decimals, true, RealRound(decimals, sum)));
}

double Amount(const QString &text)
{
    bool ok = false;
    const double v = ReadAmount(text, &ok);
    return ok ? v : 0;
}

const char *const kPeriodTitle = "МИРТ-УЗА проверка...";

DocFields FieldsOf(const WorkHeader &h)
{
    return {h.tip, h.numb, h.docDate, h.arc, h.arcN, h.accDate, h.opis, Amount(h.total)};
}

} // namespace

namespace {
// The sum of a grid row's lines in `table`, each line's value read from `columns`.
QString RowLinesSum(const QSqlDatabase &work, const QString &columns, const QString &table,
                    int row, int decimals, bool *hasLines,
                    const std::function<double(const QSqlQuery &)> &value)
{
    QSqlQuery q(work);
    q.prepare(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table +
              QStringLiteral(" WHERE AnalKey = ? ORDER BY WKey"));
    q.addBindValue(row);
    double sum = 0;
    bool any = false;
    if (q.exec())
        while (q.next()) {
            any = true;
            sum += value(q);
        }
    if (hasLines)
        *hasLines = any;
    return LinesText(sum, decimals);
}
} // namespace

QString CalcMat(const QSqlDatabase &work, const QString &table, int row, int decimals,
                bool *hasLines)
{
    return RowLinesSum(work, QStringLiteral("LevaSt, Discount"), table, row, decimals, hasLines,
                       [decimals](const QSqlQuery &q) {
                           return RealRound(decimals, q.value(0).toDouble() - q.value(1).toDouble());
                       });
}

QString CalcVal(const QSqlDatabase &work, const QString &table, int row, int decimals,
                bool *hasLines)
{
    return RowLinesSum(work, QStringLiteral("Suma"), table, row, decimals, hasLines,
                       [](const QSqlQuery &q) { return q.value(0).toDouble(); });
}

TDocSave::TDocSave(TEntryDoc &doc, TDBProc &proc, TDDSData &dds)
    : mDoc(doc), mProc(proc), mDds(dds), mWatch(doc.db().database())
{
}

// ---- Item names of the analytic levels ---------------------------------------------------

std::optional<SmetInfo> TDocSave::Smet(const QString &smetka)
{
    auto it = mSmet.find(smetka);
    if (it == mSmet.end())
        it = mSmet.insert(smetka, mDoc.db().Smet(smetka));
    return *it;
}

QString TDocSave::NomDefName(int nom)
{
    auto it = mNomDef.find(nom);
    if (it == mNomDef.end())
        it = mNomDef.insert(nom, mDoc.db().NomDefName(nom));
    return *it;
}

QString TDocSave::ItemName(int nom, const QString &code)
{
    const QString cacheKey = QString::number(nom) + QLatin1Char('\x1f') + code;
    if (auto it = mItems.constFind(cacheKey); it != mItems.constEnd())
        return *it;
    const QString name = mDoc.db().ItemName(nom, code);
    mItems.insert(cacheKey, name);
    return name;
}


// ---- Checks ------------------------------------------------------------------------------

std::optional<PairCodes> TDocSave::CheckAnalCont(int r)
{
    PostingGrid &g = mDoc.grid();
    PairCodes codes;
    for (int side = 0; side < 2; ++side) {
        const bool debit = side == 0;
        const int row = r + side;
        const QString acc = g.cell(row, 1).trimmed();
        if (acc.isEmpty()) {
            prompt().message(PromptIcon::Information, QString(),
                             QStringLiteral("В счетоводната статия на ред ") + QString::number(r) +
                                 (debit ? QStringLiteral(" не е въведена дебитна сметка!")
                                        : QStringLiteral(" не е въведена кредитна сметка!")) +
                                 "\r" + QStringLiteral(" Моля коригирайте."));
            return std::nullopt;
        }
        const std::optional<SmetInfo> s = Smet(acc);
        if (!s) {
            prompt().message(PromptIcon::Error, QString(), mWatch.told(UnknownAccountText(acc)));
            return std::nullopt;
        }
        std::array<QString, 6> &out = debit ? codes.dt : codes.kt;
        for (int i = 0; i < s->stru.anals && i < 6; ++i) {
            const int nom = s->stru.anal[i];
            const QString text = g.cell(row, 2 + i).trimmed();
            const QString nomName = NomDefName(nom);
            if (text.isEmpty()) {
                prompt().message(PromptIcon::Error, QString(),
                                 LevelNotFilledText(debit, nomName, acc, row));
                return std::nullopt;
            }
            QString code;
            if (FreeTextNom(nom))
                code = NoSpaces(text);
            else if (mDoc.options.kodSort)
                code = ItemName(nom, text).isEmpty() ? QString() : text;
            else if (const std::optional<QString> c = mDoc.NamedCellCode(row, 2 + i, nom))
                code = *c;
            else {
                // The user left the choice between items of one name open.
                mDoc.curRow = row;
                mDoc.curCol = 2 + i;
                mDoc.focus = Focus::Grid;
                return std::nullopt;
            }
            if (code.isEmpty()) {
                prompt().message(PromptIcon::Error, QString(),
                                 mWatch.told(QStringLiteral("В счетоводната статия на ред ") +
                                     QString::number(row) + QStringLiteral(" за сметка ") + acc +
                                     QStringLiteral(" въведената аналитична сметка ") + text +
                                     QStringLiteral(" липсва в номеклатура ") +
                                     QString::number(nom) + "-" + nomName));
                return std::nullopt;
            }
            out[i] = code;
        }
    }
    return codes;
}

bool TDocSave::CheckDoc(int *pairCount)
{
    const WorkHeader &h = mDoc.header;
    const int dec = mDoc.params.totalDec;
    const int workYear = mDoc.params.workYear;
    mSmet.clear();
    mNomDef.clear();
    mItems.clear();
    mWatch.restart();
    auto info = [](const QString &t) { prompt().message(PromptIcon::Information, QString(), t); };
    if (h.month.trimmed().isEmpty() || mDoc.DocMonth < 1) {
        info(QStringLiteral("Моля изберете месец за обработка."));
        mDoc.focus = Focus::Month;
        return false;
    }
    const std::pair<QString, Focus> required[] = {
        {h.tip, Focus::Type},         {h.numb, Focus::Number}, {h.docDate, Focus::DocDate},
        {h.accDate, Focus::AccDate}, {h.arc, Focus::Archive}, {h.arcN, Focus::ArcNumber}};
    for (int i = 0; i < 6; ++i) {
        const bool date = i == 2 || i == 3;
        if (date ? DateEmpty(required[i].first) : required[i].first.trimmed().isEmpty()) {
            info(QStringLiteral("Не са въведени основни данни за документа!"));
            mDoc.focus = required[i].second;
            return false;
        }
    }
    if (DateMonth(h.accDate) != mDoc.DocMonth) {
        info(QStringLiteral("В датата за осчетоводяване на документа е посочен месец \r"
                            "различен от месеца за обработка на документа!"));
        return false;
    }
    if (DateYear(h.docDate) != workYear &&
        !prompt().ask(PromptIcon::Warning, QString(),
                      QStringLiteral("ВНИМАНИЕ\rВ датата на документа е посоченa година\r"
                                     "различна от текущия отчетен период: ") +
                          QString::number(DateYear(h.docDate)) + "!" + "\r" +
                          QStringLiteral("Желаете да продължите ?"),
                      false))
        return false;
    if (DateYear(h.accDate) != workYear) {
        info(QStringLiteral("В датата за осчетоводяване на документа е посоченa година\r"
                            "различна от текущия отчетен период: ") +
             QString::number(DateYear(h.accDate)) + "!");
        return false;
    }
    if (DateMonth(h.docDate) != DateMonth(h.accDate) &&
        !prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("Месецът в датата на документа и месецът от датата за "
                                     "осчетоводяване на документа са рязлични!\rЩе продължите ли ?"),
                      false))
        return false;

    PostingGrid &g = mDoc.grid();
    const WorkTables &t = mDoc.work().tables();
    const QSqlDatabase work = mDoc.work().db();
    ProgressScope progress(QStringLiteral("Проверка на документа"), QString(), 300);
    int pairs = 0;
    double total = 0;
    mCodes.clear();
    for (int r = 1; r < kGridRows; r += 2) {
        prompt().progressStep();
        const QString dt = g.cell(r, 1).trimmed(), kt = g.cell(r + 1, 1).trimmed();
        if (dt.isEmpty() && kt.isEmpty() && g.cell(r + 1, kAmountCol).trimmed().isEmpty())
            continue;
        if (dt.isEmpty() || kt.isEmpty()) {
            info(QStringLiteral("В счетоводната статия на ред ") + QString::number(r) +
                 (dt.isEmpty() ? QStringLiteral(" не е въведена дебитна сметка!")
                               : QStringLiteral(" не е въведена кредитна сметка!")) +
                 QStringLiteral(" Моля коригирайте."));
            mDoc.focus = Focus::Grid;
            return false;
        }
        for (int row : {r, r + 1}) {
            bool ok = true;
            QString norm;
            ReadAmount(g.cell(row, kAmountCol), &ok, &norm);
            if (!ok) {
                info(QStringLiteral("В счетоводната статия на ред ") + QString::number(row) + "\r" +
                     QStringLiteral("сметка ") + g.cell(row, 1).trimmed() + "\r" +
                     QStringLiteral("в полета за сума са въведени невалидни символи,вероятно запетая") +
                     "\r" + QStringLiteral("Моля коригирайте."));
                mDoc.focus = Focus::Grid;
                return false;
            }
            g.setCell(row, kAmountCol, norm);
        }
        if (g.cell(r + 1, kAmountCol).isEmpty()) {
            info(QStringLiteral("В счетоводната статия на ред ") + QString::number(r + 1) +
                 QStringLiteral("не е въведена сумата по кредитната сметка! ") +
                 QStringLiteral("Моля коригирайте."));
            mDoc.focus = Focus::Grid;
            return false;
        }
        const std::optional<PairCodes> codes = CheckAnalCont(r);
        if (!codes) {
            mDoc.focus = Focus::Grid;
            return false;
        }
        mCodes.insert(r, *codes);
        const double credit = Amount(g.cell(r + 1, kAmountCol));
        auto rowAmount = [&](int row) {
            const QString kind = g.cell(row, kKindCol).trimmed();
            if (kind.isEmpty())
                return credit;
            bool has = false;
            const QString text = kind == KindLabel(1) ? CalcVal(work, t.val, row, dec, &has)
                                                      : CalcMat(work, t.mat, row, dec, &has);
            return has ? text.toDouble() : credit;
        };
        if (RealRound(dec, rowAmount(r)) != RealRound(dec, rowAmount(r + 1))) {
            info(QStringLiteral("Различия в сумите по кореспондиращите сметки на редове ") +
                 QString::number(r) + QStringLiteral(" и ") + QString::number(r + 1) +
                 QStringLiteral(" Моля коригирайте."));
            mDoc.focus = Focus::Grid;
            return false;
        }
        total += RealRound(dec, credit);
        ++pairs;
    }
    mDoc.header.total = LinesText(total, dec);
    if (pairs == 0) {
        info(QStringLiteral("В документа не са въведени никакви счетоводни статии.  Записът се "
                            "отхвърля."));
        return false;
    }
    if (pairCount)
        *pairCount = pairs;
    return true;
}

bool TDocSave::PeriodLocked(const QString &lastSentence)
{
    if (!mDoc.params.sysMesLock || mDoc.params.sysExCheckMes < mDoc.DocMonth)
        return false;
    prompt().message(PromptIcon::Warning, QString::fromUtf8(kPeriodTitle),
                     QStringLiteral("Включена е забрана за добавяне, корекция и изтриване на "
                                    "документи за периода от януари до ") +
                         MonthName(mDoc.params.sysExCheckMes) + "\r" + lastSentence);
    return true;
}

// ---- Save --------------------------------------------------------------------------------

namespace {

struct StoredHeader
{
    QString type, numb, date, arc, arcN;
};

std::optional<StoredHeader> ReadDoc(db::Database &d, int key)
{
    QSqlQuery q = d.query();
    if (!d.exec(q, "SELECT DOC_TYPE, DOC_NUMB, DOC_DATE, DOC_ARC, DOC_ARCN FROM DOC WHERE DOC_KEY = ?",
                {key}) ||
        !q.next())
        return std::nullopt;
    return StoredHeader{q.value(0).toString(), q.value(1).toString(),
                        q.value(2).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                        q.value(3).toString(), q.value(4).toString()};
}

QString HeaderLines(const QString &type, const QString &numb, const QString &date,
                    const QString &arc, const QString &arcN)
{
    return QStringLiteral("Документ: ") + type + "\r" + QStringLiteral("номер: ") + numb + "\r" +
           QStringLiteral("от дата: ") + date + "\r" + QStringLiteral("архив: ") + arc + "\r" +
           QStringLiteral("арх.No: ") + arcN;
}

} // namespace

bool TDocSave::BtnSaveDocClick()
{
    CloseForm = false;
    if (PeriodLocked(QStringLiteral("Записът на документа се отхвърля.")))
        return false;
    int pairCount = 0;
    if (!CheckDoc(&pairCount))
        return false;
    mDoc.BtnReCalcClick();

    db::Database &d = mDoc.db().database();
    const WorkHeader &h = mDoc.header;
    reg::EnsureRead(d);
    // The stored document this one replaces.
    bool eraseDoc = false;
    int docKey = 0;
    const int found = mDoc.db().DocKey(
        {mDoc.DocYear, mDoc.DocMonth, h.tip, h.numb, h.docDate, h.arc, h.arcN}, false);
    // A check or a lookup that could not read decides nothing: the document stays as typed.
    if (mWatch.failed()) {
        prompt().message(PromptIcon::Error, QString(), mWatch.told(QString()));
        return false;
    }
    if (found > 0) {
        if (found != mDoc.StoredDocKey) {
            prompt().beep();
            if (!prompt().ask(PromptIcon::Question, QString(),
                              HeaderLines(h.tip, h.numb, h.docDate, h.arc, h.arcN) + "\r" +
                                  QStringLiteral("съществува в базата данни за месец ") +
                                  MonthName(mDoc.DocMonth) + "\r" +
                                  QStringLiteral("Замяна на документа ? Моля потвърдете."),
                              false))
                return false;
        }
        docKey = found;
        mDoc.StoredDocKey = found;
    } else if (mDoc.StoredDocKey < 1) {
        mDoc.StoredDocKey = 0;
    } else if (std::optional<StoredHeader> old = ReadDoc(d, mDoc.StoredDocKey)) {
        prompt().beep();
        const QString text =
            QStringLiteral("В базата данни под служебен номер ") +
            QString::number(mDoc.StoredDocKey) + QStringLiteral(" e записа:") + "\r" +
            HeaderLines(old->type, old->numb, old->date, old->arc, old->arcN) + "\r" +
            QStringLiteral("Вероятно в документа са променени някои основни характеристики като:") +
            "\r" + QStringLiteral("тип,номер,дата,дата на осчетоводяване,архив или архивен номер.") +
            "\r" + QStringLiteral("Моля изберете едно от възможните действия:") + "\r" +
            QStringLiteral("\"Yes\"    - сторниране на стария документ и запис на новия;") + "\r" +
            QStringLiteral("\"No\"     - запис като нов документ без сторниране на стария;") + "\r" +
            QStringLiteral("\"Cancel\" - отказ от запис на документа");
        const int answer = AskYesNoCancel ? AskYesNoCancel(text) : 2;
        if (answer == 2)
            return false;
        if (answer == 1) {
            docKey = mDoc.StoredDocKey;
            eraseDoc = true;
        }
    } else {
        docKey = mDoc.StoredDocKey;
        eraseDoc = true;
    }

    mDoc.VATDocType = VatDocTypes().contains(h.tip);
    bool writeVat = true;
    const bool ddsReg = mDoc.params.sysDDSReg;
    mProc.DocDDS = 0;
    if (ddsReg && mDoc.VATDocType && mDoc.db().VatMonthLocked(mDoc.DocYear, mDoc.DocMonth)) {
        prompt().beep();
        if (docKey == 0) {
            prompt().message(PromptIcon::Information, QString(),
                             QStringLiteral("Месецът, в който се опитвате да запишете\rнов ДДС-документ "
                                            "е отчетен по ДДС! \rПромени в дневниците по ДДС не се "
                                            "допускат.\rМоля изпозвайте друг тип документ."));
            return false;
        }
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Месецът, в който се опитвате да запишете\rкоригирания "
                                        "ДДС-документ е отчетен по ДДС! \rПромени в дневниците по ДДС "
                                        "не се допускат.\rЩе бъдат записани само промените в "
                                        "счетоводните статии."));
        mDoc.VATDocType = false;
        writeVat = false;
        QSqlQuery q = d.query();
        if (d.exec(q, "SELECT DNEV_DDS FROM DNEV WHERE DNEV_DOCKEY = ?", {docKey}) && q.next()) {
            mProc.DnevDDS = q.value(0).toDouble();
            mProc.DocDDS = mProc.DnevDDS;  // the header keeps the VAT its journal row holds
        }
    }
    if (ddsReg && mDoc.VATDocType && !RunDDSDialog(docKey))
        return false;

    const int replacedKey = docKey;
    TDocWrite w(mDoc.db(), mProc, mDds);
    w.year = mDoc.DocYear;
    w.month = mDoc.DocMonth;
    w.doc = FieldsOf(h);
    w.progress = QStringLiteral("ЗАПИС НА ДОКУМЕНТА...");
    w.kontrChanges = mDoc.VATDocType;
    w.vatJournal = ddsReg && mDoc.VATDocType;
    w.keepVat = !writeVat;
    w.work = mDoc.work().db();
    w.matTable = mDoc.work().tables().mat;
    w.valTable = mDoc.work().tables().val;
    w.vatPurchaseAcc = mDoc.VATPurchaseAcc;
    w.vatSalesAcc = mDoc.VATSalesAcc;
    w.advanceCounter = mDoc.options.autoNumb;
    w.replace = [this, replacedKey, eraseDoc, writeVat](int *key, int *oldVatKey) {
        bool ok = true;
        if (replacedKey >= 1)
            mProc.DeleteDoc(mDoc.DocYear, mDoc.DocMonth, replacedKey, eraseDoc, writeVat, ok);
        // A corrected VAT document of a closed month keeps its journal rows: they follow the
        // header that replaces the old one.
        *oldVatKey = !writeVat ? replacedKey : 0;
        // DOCKEY 0: the procedure rewrites the header DELETE_DOC kept, or adds one.
        *key = 0;
        return ok;
    };
    w.postings = [this](TPostingWriter &pw, const PostingHeader &ph, int key) {
        const PostingGrid &g = mDoc.grid();
        for (int r = 1; r < kGridRows; r += 2) {
            if (g.cell(r, 1).trimmed().isEmpty() || g.cell(r + 1, 1).trimmed().isEmpty() ||
                g.cell(r + 1, kAmountCol).trimmed().isEmpty())
                continue;
            if (!SavePair(pw, r, key, ph))
                return false;
        }
        return true;
    };
    w.archived = [this] { return FromDeletedArchive ? mDoc.DeletedDocKey : 0; };
    QString commitError;
    if (!w.Run(&docKey, &commitError)) {
        if (!commitError.isEmpty())
            mError = commitError;
        return false;
    }
    SavedDocKey = docKey;
    mDoc.statusLbl = QStringLiteral("ЗАПИСАН!");
    mDoc.LastSavedDocKey = mDoc.StoredDocKey = docKey;
    mDoc.StoredType = mDoc.header.tip;
    mDoc.DocChanged = true;
    if (mDoc.LoadDocKey == 0) {
        mDoc.ClearAllFields();
        mDoc.statusLbl = QStringLiteral("НОВ!");
        mDoc.StoredDocKey = 0;
        mDoc.controls.save = true;
        mDoc.focus = Focus::Type;
        if (mDoc.PreparedDoc)
            CloseForm = true;
    }
    return true;
}

bool TDocSave::RunDDSDialog(int docKey)
{
    db::Database &d = mDoc.db().database();
    const WorkHeader &h = mDoc.header;
    TDDSData &s = mDds;
    s.WYear = mDoc.DocYear;
    s.WMonth = mDoc.DocMonth;
    s.WDocKey = docKey;
    const std::optional<Partner> p = mDoc.GetDostavCode(mDoc.StockPartnerCode, s.Tag != 0);
    TakePartner(s, p);
    if (docKey > 0) {
        QSqlQuery q = d.query();
        if (d.exec(q, "SELECT DNEV_BULSTAT, DNEV_NAME, DNEV_DANNUMB, DNEV_AKCIZ FROM DNEV "
                      "WHERE DNEV_DOCKEY = ?",
                   {docKey}) &&
            q.next()) {
            if (!p) {
                s.Bulstat = q.value(0).toString();
                s.KontName = q.value(1).toString();
                s.DanNomer = q.value(2).toString();
                if (!s.DanNomer.isEmpty() && s.DanNomer.at(0).isDigit() && !s.Bulstat.isEmpty())
                    s.DanNomer = QStringLiteral("BG") + s.Bulstat;
            }
            s.Akciz = q.value(3).toDouble();
        }
    }
    s.Predmet = h.opis;
    QList<PairAmount> pairs;
    const PostingGrid &g = mDoc.grid();
    for (int r = 1; r < kGridRows; r += 2) {
        const QString dt = g.cell(r, 1).trimmed(), kt = g.cell(r + 1, 1).trimmed();
        const QString amount = g.cell(r + 1, kAmountCol).trimmed();
        if (!dt.isEmpty() && !kt.isEmpty() && !amount.isEmpty())
            pairs << PairAmount{dt, kt, Amount(amount)};
    }
    const DealProposal prop = ProposeDocDeal(
        pairs, h.tip,
        {mDoc.VATPurchaseAcc, mDoc.VATSalesAcc, mDoc.SupplierAcc, mDoc.ClientAcc});
    TakeProposal(s, prop);
    mProc.DocDDS = prop.dds;
    return ShowVatRecord(s, ShowDDS, FieldsOf(h), prop, mDoc.params.totalDec,
                         mDoc.options.kodSort, PromptIcon::Information);
}

bool TDocSave::SavePair(TPostingWriter &w, int r, int docKey, const PostingHeader &ph)
{
    const PostingGrid &g = mDoc.grid();
    PairCodes codes;
    if (mCodes.contains(r)) {
        codes = mCodes.value(r);
    } else if (std::optional<PairCodes> c = CheckAnalCont(r)) {
        codes = *c;
    } else {
        return false;
    }
    const QString dt = g.cell(r, 1).trimmed(), kt = g.cell(r + 1, 1).trimmed();
    const double amount = Amount(NoSpaces(g.cell(r + 1, kAmountCol)));
    const PostingSide dtSide{dt, codes.dt, g.cell(r, kKindCol), r};
    const PostingSide ktSide{kt, codes.kt, g.cell(r + 1, kKindCol), r + 1};
    if (w.WritePair(ph, docKey, r, dtSide, ktSide, amount))
        return true;
    switch (w.failedStep) {
    case TPostingWriter::Step::Link:
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Грешка ") + w.error + "\r" +
                             QStringLiteral("Неуспешно определяне на аналичиност от LINK") + "\r" +
                             QStringLiteral("за дт сметка: ") + dt + QStringLiteral(" и кт сметка: ") +
                             kt + "\r" + QStringLiteral("Обработката се прекратява."));
        break;
    case TPostingWriter::Step::Cont:
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Грешка ") + w.error + "\r" +
                             QStringLiteral("Неуспешен запис на контировките от документа") + "\r" +
                             QStringLiteral("за статия от ред: ") + QString::number(r) + "\r" +
                             QStringLiteral("Обработката се прекратява."));
        break;
    default: {
        const int row = w.failedDebit ? r : r + 1;
        const bool currency = g.cell(row, kKindCol).trimmed() == KindLabel(1);
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Грешка ") + w.error + "\r" +
                             (currency ? QStringLiteral("Неуспешен запис на валутата от документа")
                                       : QStringLiteral("Неуспешен запис на натурите от документа.")) +
                             "\r" + QStringLiteral("за статия от ред: ") + QString::number(row) +
                             "\r" + QStringLiteral("Обработката се прекратява."));
    }
    }
    return false;
}

QString FailedWriteText(const QString &sentence, const QString &commitError)
{
    if (commitError.isEmpty())
        return sentence;
    return sentence + "\r" + QStringLiteral("Грешка: ") + commitError;
}

void AdvanceDocCounter(const QSqlDatabase &work, const QString &type, const QString &numb)
{
    const QString key = autonumb::CounterKey(type);
    QSqlQuery q(work);
    q.prepare(QStringLiteral("SELECT NextNumb FROM AUTONUMB WHERE DocType = ?"));
    q.addBindValue(key);
    auto fail = [&](const QString &error) {
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Грешка ") + error + "\r" +
                             QStringLiteral("Следващия номер за автоматично номериране за документа") +
                             "\r" +
                             QStringLiteral("не може да бъде установен. Моля направете ръчна корекция."));
    };
    if (!q.exec()) {
        fail(q.lastError().text());
        return;
    }
    if (!q.next())
        return;
    QString next = q.value(0).toString().trimmed();
    if (Roles(type).padded)
        next = LeftPadCh(next, QLatin1Char('0'), 10);
    if (next != numb)
        return;
    bool isNumber = false;
    const qlonglong n = numb.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        fail(QStringLiteral("невалиден номер ") + numb);
        return;
    }
    QSqlQuery u(work);
    u.prepare(QStringLiteral("UPDATE AUTONUMB SET NextNumb = ? WHERE DocType = ?"));
    u.addBindValue(QString::number(n + 1));
    u.addBindValue(key);
    if (!u.exec())
        fail(u.lastError().text());
}

// ---- Delete ------------------------------------------------------------------------------

bool TDocSave::BtnDelDocClick()
{
    db::Database &d = mDoc.db().database();
    if (mDoc.statusLbl == QStringLiteral("ИЗТРИТ!") && mDoc.DeletedDocKey >= 1) {
        if (!prompt().ask(PromptIcon::Question, QString(),
                          QStringLiteral("Изчистване на изтрития документ от базата данни!\r"
                                         "Сигурни ли сте ?"),
                          false))
            return false;
        db::WriteGuard guard(d.IBTrans());
        mProc.SaveDocD(mDoc.DeletedDocKey, 0);
        if (!guard.commit()) {
            prompt().message(PromptIcon::Warning, QString(), QStringLiteral("Грешка: ") + guard.lastError());
            return false;
        }
        mDoc.ClearAllFields();
        mDoc.statusLbl = QStringLiteral("НОВ!");
        mDoc.StoredDocKey = 0;
        return true;
    }
    if (mDoc.header.month.trimmed().isEmpty() || mDoc.DocMonth < 1) {
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Моля изберете месец за обработка."));
        return false;
    }
    if (PeriodLocked(QStringLiteral("Изтриването на документа се отхвърля.")))
        return false;
    const WorkHeader &h = mDoc.header;
    if (mDoc.params.sysDDSReg && VatDocTypes().contains(h.tip) &&
        mDoc.db().VatMonthLocked(mDoc.DocYear, mDoc.DocMonth)) {
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Месецът, от който се опитвате да изтриете\rДДС-документа е "
                                        "отчетен по ДДС! \rПромени в дневниците по ДДС не се "
                                        "допускат.\rИзтриването на документа се отхвърля."));
        return false;
    }
    int key = mDoc.StoredDocKey;
    if (key < 1)
        key = mDoc.db().DocKey({mDoc.DocYear, mDoc.DocMonth, h.tip, h.numb, h.docDate, h.arc, h.arcN},
                               false);
    if (key < 1) {
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("В базата данни няма записан документ с въведените "
                                        "характеристики. Функцията \"Изтриване на документ\" не може "
                                        "да бъде изпълнена."));
        return false;
    }
    if (!prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("ИЗТРИВАНЕ на текущия документ от базата данни! Сигурни ли сте ?"),
                      false) ||
        !prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("Моля потвърдете, че ЖЕЛАЕТЕ ДА ИЗТРИЕТЕ текущия документ от "
                                     "базата данни! "),
                      false))
        return false;
    if (!DeleteDocument(d, mProc, QStringLiteral("ИЗТРИВАНЕ НА ДОКУМЕНТА..."), FieldsOf(h),
                        mDoc.DocYear, mDoc.DocMonth, key))
        return false;
    mDoc.DeletedDocKey = key;
    mDds.Tag = 0;
    mDoc.statusLbl = QStringLiteral("ИЗТРИТ!");
    mDoc.StoredDocKey = 0;
    mDoc.DocChanged = true;
    return true;
}

} // namespace mirt::entry
