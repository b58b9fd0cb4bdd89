/*
 * Rebuilds a stored or deleted document as the state of the entry form: header, grid rows and the
 * quantity lines in the work tables. LoadDoc clears the document, reads the header and then gives
 * each posting two neighbouring grid rows, debit first and credit below. LoadRow fills one such
 * row and, where its account keeps quantities, has LoadValLines or LoadMatLines copy the lines and
 * return the row's amount. The grid row number is written to those lines as AnalKey, which ties
 * them to their row. The steps share doc.curRow and the account structure that SetSmetStru sets
 * up, so rows are loaded strictly one after another.
 */
#include "DocLoad.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::entry {

namespace {
QString Amount(int dec, double v) { return mirt::Trim(mirt::RealToStr(20, dec, true, v)); }

// A code of a right-aligned nomenclature as the quantity lines keep it.
QString AlignedCode(const TEntryDoc &doc, QString code)
{
    // Spaces go first, so a code already padded to another width is not padded twice: with
    // QuantMaxLen 6, " 12" becomes four spaces and "12". A code longer than QuantMaxLen is not
    // cut.
    if (doc.QuantAlign == QStringLiteral("R")) {
        code.remove(' ');
        return code.rightJustified(doc.QuantMaxLen, ' ');
    }
    return code;
}

// The tables of one document set, live or deleted. Their names are joined into the SQL as text
// because a table name cannot be bound; the keys are bound as parameters.
struct Source
{
    QString doc, cont, vdoc, mdoc;
};

// Currency lines of one side into EVAL; the row's amount (sum of VDOC_DOCST).
double LoadValLines(TEntryDoc &doc, const Source &s, int row, const QSqlQuery &c, int side,
                    int docKey)
{
    db::Database &d = doc.db().database();
    QSqlQuery q = d.query();
    const QString sql =
        QStringLiteral("SELECT VDOC_VAL, VAL_NAME, VDOC_ME, VDOC_QUANT, VDOC_DOCST, VDOC_DOSTST, "
                       "VDOC_BNBKURS FROM ") +
        s.vdoc +
        QStringLiteral(" JOIN VAL ON VDOC_VAL=VAL_CODE WHERE VDOC_YEAR=? AND VDOC_MESEC=? AND "
                       "VDOC_DOCKEY=? AND VDOC_CONTKEY=? AND VDOC_TIPKONT=?");
    double total = 0;
    if (!d.exec(q, sql, {c.value("CONT_YEAR"), c.value("CONT_MESEC"), docKey,
                         c.value("CONT_KEY"), side}))
        return 0;
    QSqlQuery w(doc.work().db());
    // Prepared once and run for each line. Values are bound by position, so this column list and
    // the list `v` below must keep the same order.
    w.prepare(QStringLiteral("INSERT INTO ") + doc.work().tables().val +
              QStringLiteral(" (AnalKey, Val, ValName, ValME, Quant, Kurs, Suma, DostSt, BNBKurs) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    while (q.next()) {
        const QString name = q.value(1).toString();
        int units = q.value(2).toInt();
        // The rate is for `units` of the currency, so 0 units would turn it into 0. With 100
        // units, a quantity of 1000 and a value of 180 the rate is 100 * 180 / 1000 = 18.
        if (units == 0)
            units = 1;
        const double quant = q.value(3).toDouble(), st = q.value(4).toDouble();
        const QVariantList v{row,
                             AlignedCode(doc, q.value(0).toString()),
                             name.isEmpty() ? QStringLiteral("??????") : name,
                             units,
                             quant,
                             quant != 0 ? mirt::RealRound(6, units * st / quant) : 0.0,
                             st,
                             q.value(5).toDouble(),
                             q.value(6).toDouble()};
        for (int i = 0; i < v.size(); ++i)
            w.bindValue(i, v[i]);
        w.exec();
        total += st;
    }
    return total;
}

// Stock lines of one side into EMAT; the row's amount (Σ RealRound(LevaSt − Discount)).
double LoadMatLines(TEntryDoc &doc, const Source &s, int row, const QSqlQuery &c, int side,
                    int docKey)
{
    db::Database &d = doc.db().database();
    QSqlQuery q = d.query();
    // VAL is joined with LEFT JOIN so that a stock line without a currency is still loaded; its
    // VAL_ME is then null, reads as 0 and becomes 1 below.
    const QString sql =
        QStringLiteral("SELECT MDOC_MAT, MAT_NAME, MAT_ME, MDOC_QUANT, MDOC_VALKEY, MDOC_VALST, "
                       "VAL_ME, MDOC_DOCST, MDOC_DOSTST, MDOC_OTSPROC, MDOC_OTSSUMA, MDOC_AKCIZ, "
                       "MDOC_DDSPROC, MDOC_DDSSUMA FROM ") +
        s.mdoc +
        QStringLiteral(" JOIN MAT ON MDOC_MAT=MAT_KEY LEFT JOIN VAL ON MDOC_VALKEY=VAL_CODE "
                       "WHERE MDOC_YEAR=? AND MDOC_MESEC=? AND MDOC_DOCKEY=? AND MDOC_CONTKEY=? "
                       "AND MDOC_TIPKONT=?");
    double total = 0;
    if (!d.exec(q, sql, {c.value("CONT_YEAR"), c.value("CONT_MESEC"), docKey,
                         c.value("CONT_KEY"), side}))
        return 0;
    const int totalDec = doc.params.totalDec;
    QSqlQuery w(doc.work().db());
    w.prepare(QStringLiteral("INSERT INTO ") + doc.work().tables().mat +
              QStringLiteral(" (AnalKey, Mat, MatName, MatME, Quant, Val, ValCena, ValSt, Kurs, "
                             "Cena, LevaSt, DostSt, DiscountProc, Discount, Akciz, DDSProc, DDS) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    while (q.next()) {
        const QString name = q.value(1).toString();
        const double quant = q.value(3).toDouble(), valSt = q.value(5).toDouble(),
                     docSt = q.value(7).toDouble(), discount = q.value(10).toDouble();
        const QString val = q.value(4).toString();
        int valMe = q.value(6).toInt();
        if (valMe < 1)
            valMe = 1;
        // The first character of MDOC_MAT is dropped before the code is aligned. Prices and rate
        // are derived, with 0 where the divisor is 0: quantity 4, currency value 50, document
        // value 100 and 1 currency unit give ValCena 12.5, Kurs 2 and Cena 25.
        const QVariantList v{
            row,
            AlignedCode(doc, q.value(0).toString().mid(1)),
            name.isEmpty() ? QStringLiteral("??????") : name,
            name.isEmpty() ? QStringLiteral("??????") : q.value(2).toString(),
            quant,
            val,
            quant != 0 ? mirt::RealRound(mirt::SysValDec, valSt / quant) : 0.0,
            valSt,
            !val.trimmed().isEmpty() && valSt != 0 && docSt != 0
                ? mirt::RealRound(6, valMe * docSt / valSt)
                : 0.0,
            quant != 0 ? mirt::RealRound(mirt::SysCenaDec, docSt / quant) : 0.0,
            docSt,
            q.value(8).toDouble(),
            q.value(9).toDouble(),
            discount,
            q.value(11).toDouble(),
            q.value(12).toDouble(),
            q.value(13).toDouble()};
        for (int i = 0; i < v.size(); ++i)
            w.bindValue(i, v[i]);
        w.exec();
        // Each line is rounded before it is added, which can differ from rounding the sum: at two
        // decimals, two net values of 1.004 give 2.00, not 2.01.
        total += mirt::RealRound(totalDec, docSt - discount);
    }
    return total;
}

// One side of posting `c` into grid row `row`; side 1 debit, 2 credit.
void LoadRow(TEntryDoc &doc, const Source &s, const QSqlQuery &c, int row, int side, int docKey)
{
    // The current row and its account cell are set before SetSmetStru, which takes no row number;
    // the level count, LevelNomCode and QuantKind read further down belong to this row only after
    // that call.
    PostingGrid &g = doc.grid();
    const QString prefix = side == 1 ? QStringLiteral("CONT_DT") : QStringLiteral("CONT_KT");
    doc.curRow = row;
    g.setCell(row, 1, c.value(prefix + QStringLiteral("SMET")).toString().trimmed());
    doc.SetSmetStru(true);
    for (int n = 1; n <= g.rowLevels(row); ++n) {
        // Column 1 holds the account, so level n stands in column n + 1, while LevelNomCode counts
        // from 0.
        const QString code = c.value(prefix + QStringLiteral("ANAL") + QString::number(n))
                                 .toString()
                                 .trimmed();
        const int nom = doc.LevelNomCode[n - 1];
        QString text = code;
        if (!doc.options.kodSort && !FreeTextNom(nom) && !code.isEmpty()) {
            const QString name = doc.NomName(nom, code);
            text = name.isEmpty() ? code + QStringLiteral(" ???") : name;
        }
        g.setCell(row, n + 1, text);
        g.setCode(row, n + 1, code);
    }
    const int dec = doc.params.totalDec;
    // The posting's own amount goes to the credit row only. The branches below overwrite it with
    // the sum of the lines when the account keeps currency (1) or stock (2 to 7); a debit row
    // without quantities gets an empty amount.
    if (side == 2)
        g.setCell(row, kAmountCol, Amount(dec, c.value("CONT_SUMA").toDouble()));
    if (doc.QuantKind == 1)
        g.setCell(row, kAmountCol, Amount(dec, LoadValLines(doc, s, row, c, side, docKey)));
    else if (doc.QuantKind >= 2 && doc.QuantKind <= 7)
        g.setCell(row, kAmountCol, Amount(dec, LoadMatLines(doc, s, row, c, side, docKey)));
    else if (side == 1)
        g.setCell(row, kAmountCol, QString());
    // Saved last, when codes, texts and amount are all in the grid.
    if (doc.WorkTablesOk)
        doc.work().SaveWork(g, row);
}
} // namespace

// The document is cleared before anything is read, so after a false return the former contents are
// gone. Each false return has already shown its message.
bool LoadDoc(TEntryDoc &doc, int DocKey, bool deleted)
{
    const Source s = deleted ? Source{"DOCD", "CONTD", "VDOCD", "MDOCD"}
                             : Source{"DOC", "CONT", "VDOC", "MDOC"};
    doc.ClearAllFields();
    db::Database &d = doc.db().database();
    QString why;
    if (!db::ensureRead(d, &why)) {
        prompt().message(PromptIcon::Error, QString(), db::errorMessage(why));
        return false;
    }
    // The header by its key.
    QSqlQuery h = d.query();
    // A failed query and a missing row end in the same message.
    if (!d.exec(h,
                QStringLiteral("SELECT DOC_TEXT, DOC_TYPE, DOC_NUMB, DOC_DATE, DOC_ACCDATE, "
                               "DOC_ARC, DOC_ARCN, DOC_SUMA FROM ") +
                    s.doc + QStringLiteral(" WHERE DOC_KEY=?"),
                {DocKey}) ||
        !h.next()) {
        prompt().beep();
        if (deleted)
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("Избраният документ не е намерен сред изтритите "
                                            "документи."));
        else
            prompt().message(PromptIcon::Error, QString(),
                             QStringLiteral("Избраният документ не е намерен при зареждането на "
                                            "данните. Вътрешен номер ") +
                                 QString::number(DocKey) +
                                 QStringLiteral("Моля проверете базата данни със сервизните "
                                                "функции."));
        return false;
    }
    WorkHeader &w = doc.header;
    w.opis = h.value(0).toString();
    w.numb = h.value(2).toString();  // before the type: no number is proposed over it
    doc.TypeChanged(h.value(1).toString());
    // Type and number are written again after TypeChanged, so the stored values stand whatever
    // that call did to them.
    w.tip = h.value(1).toString();
    w.numb = h.value(2).toString();
    // A null date gives an empty text.
    w.docDate = h.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    w.accDate = h.value(4).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    w.arc = h.value(5).toString();
    w.arcN = h.value(6).toString();
    w.total = Amount(doc.params.totalDec, h.value(7).toDouble());
    // The postings in their order in the document.
    QSqlQuery c = d.query();
    // All columns are fetched because LoadRow puts the CONT_DT and CONT_KT column names together
    // at run time. CONT_KEY settles the order of postings with equal CONT_STATIA.
    const bool ok = d.exec(c, QStringLiteral("SELECT * FROM ") + s.cont +
                                  QStringLiteral(" WHERE CONT_DOCKEY=? ORDER BY CONT_STATIA, "
                                                 "CONT_KEY"),
                           {DocKey});
    int row = 1;
    // A posting is loaded only if both its rows fit in the grid, so a debit row never stands
    // without its credit row.
    while (ok && c.next() && row + 1 <= kGridRows) {
        LoadRow(doc, s, c, row, 1, DocKey);
        LoadRow(doc, s, c, row + 1, 2, DocKey);
        row += 2;
    }
    // LoadRow moved the current row; it is now set to the first row after the postings, for
    // example 7 after three of them, or to the last grid row when the grid is full.
    doc.curRow = std::min(row, kGridRows);
    doc.curCol = 1;
    if (doc.WorkTablesOk)
        doc.work().SaveAllMain(w);
    doc.ChkEnables();
    doc.CheckDateColors();
    // Comes after every change made by the load, so that the state marked as stored is the
    // finished one.
    doc.MarkStored();
    return true;
}

// The function is kept in the document and captures it by reference, so it must not be called
// after `doc` is gone. It reads live documents only, and a failed load leaves the stored key, type
// and status text to whatever LoadDoc left.
void InstallLoadDoc(TEntryDoc &doc)
{
    doc.loadDocument = [&doc](int key) {
        if (LoadDoc(doc, key, false)) {
            // The shown document is the stored one: a save replaces it by its key.
            doc.StoredDocKey = key;
            // Taken from the header, which holds the type just read, so it has to follow the load.
            doc.StoredType = doc.header.tip;
            doc.DeletedDocKey = 0;
            doc.statusLbl = QStringLiteral("ЗАПИСАН!");
        }
    };
}

} // namespace mirt::entry
