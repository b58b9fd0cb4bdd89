// Movement reports: deliveries, consumption, sales and the sales report with book values;
// currency receipts and expenditure; with or without their documents.
//
// The book values of the sales report are keyed by the revenue side of their posting (Dt 7..
// Kt 3..), as the sales are, so that a row's profit compares the sales and the book value of
// the same account and object.
#include "StockPrep.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlError>

#include <map>

namespace mirt::stock {

namespace {
QString Str(const QSqlRecord &rec, const QSqlQuery &q, const char *name)
{
    // A column the statement lacks reads as an empty string, just as a NULL does, so callers
    // cannot tell the two apart.
    const int i = rec.indexOf(QLatin1String(name));
    return i < 0 ? QString() : q.value(i).toString().trimmed();
}


// The summary code of a by-documents code.
int Base(int code) { return code == 21 ? 20 : (code % 2 ? code - 1 : code); }
} // namespace

// The movement statement of a code: summary (grouped, codes 6..9) or line by line; with
// `docs` the document columns of the by-documents reports.
static bool Movement(TStockSel &sel, int code, bool docs, SqlText *sql)
{
    *sql = {};
    const bool cur = sel.currency();
    const SelState &st = sel.st;
    // Codes 6 and 7 share base 6, 12 and 13 share 12, 20 and 21 share 20. The parity plays no part
    // in the statement: a by-documents code comes here twice, first without `docs` for the item
    // rows, then with it for the lines under them.
    const int b = Base(code);
    const QString iCode = cur ? QStringLiteral("VAL_CODE") : QStringLiteral("MAT_CODE");
    const QString iName = cur ? QStringLiteral("VAL_NAME") : QStringLiteral("MAT_NAME");
    QStringList cols = sel.GroupSelect(true, iCode, iName);
    if (!cur)
        cols << QStringLiteral("MDOC_VALKEY AS VALKEY");
    cols << (cur ? QStringLiteral("VAL_ME AS IME") : QStringLiteral("MAT_ME AS IME"));
    // The GROUP BY list is taken now, while cols holds only the key columns. Document columns join
    // cols further down, but a statement with `docs` is never grouped, so they need not be in it.
    QStringList groupBy;
    for (const QString &c : cols)
        groupBy << SelectExpr(c);
    // For stock, only receipts and issues are summed by the database. Bases 10, 12 and 20 come
    // line by line and are added up in SetViewMat6.
    const bool summed = !docs && (b == 6 || b == 8);
    QStringList values;
    // Currency lines with documents bring the rate itself, which SetViewDoc7 multiplies by the
    // quantity of its line. The summary needs the sum of the products instead, since a summed
    // quantity has no single rate.
    if (cur) {
        if (docs)
            values << "VDOC_QUANT AS QUANT" << "VDOC_DOCST AS DOCST" << "VDOC_DOSTST AS DOSTST"
                   << "VDOC_BNBKURS AS BNBKURS";
        else
            values << "SUM(VDOC_QUANT) AS QUANT" << "SUM(VDOC_DOCST) AS DOCST"
                   << "SUM(VDOC_DOSTST) AS DOSTST" << "SUM(VDOC_QUANT * VDOC_BNBKURS) AS BNBS";
    } else {
        // Both %1 marks take the same name, so QUANT gives "SUM(MDOC_QUANT) AS QUANT". The alias
        // stays the same summed or not, which lets the readers look the columns up by one name.
        for (const char *c : {"QUANT", "VALST", "DOCST", "DOSTST", "OTSSUMA", "DDSSUMA", "AKCIZ"})
            values << (summed ? QStringLiteral("SUM(MDOC_%1) AS %1") : QStringLiteral("MDOC_%1 AS %1"))
                          .arg(QLatin1String(c));
    }
    if (docs)
        cols << "DOC_TYPE" << "DOC_NUMB" << "DOC_DATE" << "DOC_ARC" << "DOC_ARCN";
    sql->add("SELECT " + (cols + values).join(", "));
    const QString t = cur ? QStringLiteral("VDOC_") : QStringLiteral("MDOC_");
    // The analytic link follows the side whose account is filtered below: debit for receipts and
    // book values, credit for the rest. The two choices must stay in step, or the object and keys
    // would belong to the other side of the posting.
    const bool debitLink = b == 6 || b == 20;
    sql->add("FROM " + t.left(4) + " JOIN DOC ON " + t + "DOCKEY = DOC_KEY JOIN CONT ON " + t +
             "CONTKEY = CONT_KEY JOIN LINK ON " + (debitLink ? "CONT_DTKEY" : "CONT_KTKEY") +
             " = LINK.ANAL_KEY" +
             (cur ? QStringLiteral(" JOIN VAL ON VDOC_VAL = VAL_CODE")
                  : QStringLiteral(" LEFT JOIN MAT ON MDOC_MAT = MAT_KEY")));
    // BETWEEN takes in both end dates, so a period with equal dates covers that one day.
    sql->add(QStringLiteral("WHERE DOC_ACCDATE BETWEEN ? AND ?"), {st.fromDate, st.toDate});
    // The account: the debit side for receipts and book values, the credit side otherwise.
    const QString column = b == 6 || b == 20 ? QStringLiteral("CONT_DTSMET") : QStringLiteral("CONT_KTSMET");
    // Account group used when the user gave no account. Code 10 in stock looks for credit accounts
    // starting with 7, code 8 for credit accounts starting with 3, and base 20 for debit accounts
    // starting with 7.
    const QString deflt = cur ? QStringLiteral("50") : (b == 10 || b == 12 || b == 20) ? QStringLiteral("7") : QStringLiteral("3");
    const QString smet = st.dtSmet.trimmed();
    // An entered account wins over the account filter and is matched exactly; the filter counts
    // only when the account is blank, and the default prefix only when neither is set.
    if (st.filters[1].oper1 == 0 && smet.isEmpty()) {
        sql->add("AND " + column + " STARTING WITH ?", {deflt});
    } else if (!smet.isEmpty()) {
        sql->add("AND " + column + " = ?", {smet});
    } else {
        SqlCond c;
        if (!sel.MakeWhere(1, column, &c))
            return false;
        if (!c.isEmpty())
            sql->addCond(QStringLiteral("AND "), c);
    }
    // The other side of the book-value posting. The conditions above hold only its debit side, so
    // without this line debits against other credit accounts would be counted too.
    if (b == 20)
        sql->add(QStringLiteral("AND CONT_KTSMET STARTING WITH ?"), {QStringLiteral("3")});
    // The set number is 1 for currency and the stock kind plus one otherwise, so kind 1 looks for
    // 2. Base 6 takes TIPKONT 1; the other bases, book values included, take 2.
    sql->add("AND LINK.QUANTSET = ? AND " + t + "TIPKONT = ?", {cur ? 1 : st.stockKind + 1, b == 6 ? 1 : 2});
    if (!AddObjectItemConds(sel, iCode, sql))
        return false;
    // The extended conditions apply only with an entered account; under a filter or the default
    // prefix they are left out.
    if (!smet.isEmpty() && !sel.MakeExtWhere(QuantColumn::ItemRegister, sql))
        return false;
    // Currency without documents is grouped for every code, because its values are always SUMs
    // there. Stock is grouped only when `summed` chose SUMs above; the two tests have to agree.
    if (summed || (cur && !docs))
        sql->add("GROUP BY " + groupBy.join(", "));
    QStringList order = sel.GroupOrder(true, iCode, iName);
    if (!cur)
        order << QStringLiteral("MDOC_VALKEY");
    if (docs)
        order << "DOC_TYPE" << "DOC_NUMB" << "DOC_DATE" << "DOC_ARC" << "DOC_ARCN";
    // Stock bases 10 and 20 go unordered when read without documents; SetViewMat6 finds their rows
    // by key, so adding up does not depend on the order.
    if (docs || b == 6 || b == 8 || b == 12 || cur)
        sql->add("ORDER BY " + order.join(", "));
    return true;
}

bool TStockPrep::PrepareQry6(int code, SqlText *sql) { return Movement(mSel, code, false, sql); }

bool TStockPrep::PrepareQryDoc7(int code, SqlText *sql)
{
    // DocWidths runs with the statement, before SetViewDoc7 pads the document number and archive
    // fields to the widths held in Dat().
    if (!Movement(mSel, code, true, sql))
        return false;
    return DocWidths();
}

bool TStockPrep::SetViewMat6(int code, int g, QSqlQuery &q, RazhTable &t)
{
    const bool cur = mSel.currency();
    const int b = Base(code);
    FieldList &f = mSel.Dat().RazhFields;
    // The book-value pass must come second: it skips this set-up and adds to the rows the sales
    // pass left in t. Any other base starts from an empty table and sets visibility and widths
    // anew.
    if (b != 20) {
        t.clear();
        mSel.LabelKeyFields(f, true, true);
        if (cur) {
            for (const char *n : {"AKCIZ", "Profit", "EdCena", "OtcCena", "OTCQUANT"})
                TMatDat::Field(f, n)->visible = false;
            TMatDat::Field(f, "DOSTST")->visible = b == 8;
        } else {
            for (const char *n : {"OTCQUANT", "OtcCena", "DOSTST", "Profit"})
                TMatDat::Field(f, n)->visible = b == 10;
        }
        // Widths start at the label lengths and grow with the rows below. Visibility must be
        // settled before that loop, as WidenField passes over hidden fields.
        for (FieldDef &d : f)
            d.width = int(d.label.size());
        // Grouping mode g shows g + 2 key fields: two for mode 0, all five from mode 3 on.
        for (int i = 0; i < 5; ++i)
            f[i].visible = i < g + 2;
    }
    Progress(QStringLiteral("Подготовка на справката..."));
    const QSqlRecord rec = q.record();
    const int dec = mSel.SysTotalDec;
    while (q.next()) {
        const SrcRow src = mSel.ReadSrc(rec, q);
        // The sales report leaves the currency key blank in both passes, so that sales and book
        // values with the same keys meet in one row.
        const QString valKey = cur || b == 10 || b == 20 ? QString() : Str(rec, q, "VALKEY");
        // Each source line is added once per level that LevelAdds gives, so subtotal rows build up
        // beside the member rows. That is why totals over the table must take member rows only.
        // The row kind is set when a row is first made.
        for (const TStockSel::Add &a : mSel.LevelAdds(g)) {
            bool inserted = false;
            RazhRow &r = t.Locate(mSel.BuildKeys(a.levels, src, false), valKey, src.me, &inserted);
            if (inserted)
                r.rowKind = a.rowKind;
            // The difference is taken from the unrounded amounts and only then rounded. With 2
            // decimals, 100.004 against 97.996 adds 100.00 and 98.00 to the two sums but 2.01 to
            // ddssuma.
            if (cur) {
                const Dec docst = ColumnDec(rec, q, "DOCST"), bnbs = ColumnDec(rec, q, "BNBS");
                r.quant += ColumnDec(rec, q, "QUANT");
                r.docst += docst.Round(dec);
                r.dostst += ColumnDec(rec, q, "DOSTST");
                r.otssuma += bnbs.Round(dec);
                r.ddssuma = (r.ddssuma + docst - bnbs).Round(dec);
            } else if (b == 20) {
                // The issued quantity goes to its own field, so the sold quantity from the first
                // pass stays as it was and the two can be compared.
                r.otcquant += ColumnDec(rec, q, "QUANT");
                r.dostst += ColumnDec(rec, q, "DOSTST");
            } else {
                r.quant += ColumnDec(rec, q, "QUANT");
                r.valst += ColumnDec(rec, q, "VALST");
                r.docst += ColumnDec(rec, q, "DOCST");
                // Base 10 gets its DOSTST only from the book-value pass; adding it here as well
                // would mix in the amount carried by the sales lines.
                if (b == 6 || b == 8)
                    r.dostst += ColumnDec(rec, q, "DOSTST");
                r.otssuma += ColumnDec(rec, q, "OTSSUMA");
                r.ddssuma += ColumnDec(rec, q, "DDSSUMA");
                r.akciz += ColumnDec(rec, q, "AKCIZ");
            }
            for (int i = 0; i < 5; ++i)
                WidenField(f, i, r.fld[i], 3);
            WidenField(f, 5, r.valKey, 3);
            WidenField(f, 6, r.me, 3);
        }
    }
    // next() returns false both at the end of the data and on an error, so only this check tells a
    // complete read from one that broke off.
    if (q.lastError().isValid()) {
        mError = db::errorMessage(q.lastError());
        return false;
    }
    return true;
}

bool TStockPrep::SetViewDoc7(int code, int g, QSqlQuery &q, QList<RazhDocLine> *lines)
{
    const bool cur = mSel.currency();
    const int b = Base(code);
    FieldList &f = mSel.Dat().RazhDocFields;
    // Code 21 adds its lines to those of code 11, so it neither clears the list nor resets the
    // columns.
    if (code != 21) {
        lines->clear();
        if (cur) {
            for (const char *n : {"Akc", "EdCena", "OtcCena"})
                TMatDat::Field(f, n)->visible = false;
            TMatDat::Field(f, "DostS")->visible = b == 8;
        } else {
            TMatDat::Field(f, "ValCena")->visible = b == 12;
            TMatDat::Field(f, "OtcCena")->visible = b == 10;
            TMatDat::Field(f, "DostS")->visible = b == 10;
        }
        // The first seven fields hold the keys that tie a line to its item row. They stay hidden,
        // and widths matter only from field 7 on.
        for (int i = 0; i < 7; ++i)
            f[i].visible = false;
        for (int i = 7; i < f.size(); ++i)
            f[i].width = int(f[i].label.size());
    }
    // Lines of one document under one key add up; sales and their book values stay apart.
    using DocKeyT = std::tuple<Key5, QString, QString, QString, QString, QString, bool>;
    std::map<DocKeyT, int> found;
    // Indexes the lines left by an earlier pass. Whether a line is a book value is worked out from
    // its amounts: no document amount but a nonzero DostS. The sales pass never fills dostS, so
    // its lines get false here.
    for (int i = 0; i < lines->size(); ++i) {
        const RazhDocLine &l = lines->at(i);
        found.emplace(DocKeyT{l.fld, l.tip, l.nomer, l.data, l.arc, l.arcN, l.docS.isZero() && !l.dostS.isZero()}, i);
    }
    Progress(QStringLiteral("Документи за справката..."));
    const QSqlRecord rec = q.record();
    const TMatDat &dat = mSel.Dat();
    const int dec = mSel.SysTotalDec;
    while (q.next()) {
        const SrcRow src = mSel.ReadSrc(rec, q);
        RazhDocLine l;
        // Only the member levels are built, so documents hang under the detail rows and not under
        // subtotals.
        l.fld = mSel.BuildKeys(TStockSel::MemberLevels(g), src, false);
        l.val = cur || b == 10 || b == 20 ? QString() : Str(rec, q, "VALKEY");
        l.tip = Str(rec, q, "DOC_TYPE");
        l.nomer = DocPad(Str(rec, q, "DOC_NUMB"), dat.DocNumbWidth);
        l.data = TStockSel::DateText(q.value(rec.indexOf(QLatin1String("DOC_DATE"))).toDate());
        l.arc = DocPad(Str(rec, q, "DOC_ARC"), dat.DocArcWidth);
        l.arcN = DocPad(Str(rec, q, "DOC_ARCN"), dat.DocArcNWidth);
        const Dec quant = ColumnDec(rec, q, "QUANT");
        if (cur) {
            l.qu = quant;
            l.docS = ColumnDec(rec, q, "DOCST");
            l.dostS = ColumnDec(rec, q, "DOSTST");
            // The line's quantity times its rate, rounded to the total decimals. The difference
            // below uses this rounded amount, whereas SetViewMat6 subtracts the unrounded product.
            l.otsS = quant.MulDiv(ColumnDec(rec, q, "BNBKURS"), 1, dec);
            l.dds = (l.docS - l.otsS).Round(dec);
            *lines << l;
        } else if (b == 10 || b == 20) {
            const bool book = b == 20;
            const DocKeyT k{l.fld, l.tip, l.nomer, l.data, l.arc, l.arcN, book};
            auto it = found.find(k);
            // A new line is appended with its amounts still zero, and the code below adds to it
            // just as to a line already found. The map keeps positions rather than pointers
            // because appending can move the list's elements.
            if (it == found.end()) {
                *lines << l;
                it = found.emplace(k, int(lines->size()) - 1).first;
            }
            RazhDocLine &row = (*lines)[it->second];
            // Sales and book values share this quantity field, but on separate lines, since `book`
            // is part of the key.
            row.qu += quant;
            if (book) {
                row.dostS += ColumnDec(rec, q, "DOSTST");
            } else {
                row.valS += ColumnDec(rec, q, "VALST");
                row.docS += ColumnDec(rec, q, "DOCST");
                row.otsS += ColumnDec(rec, q, "OTSSUMA");
                row.dds += ColumnDec(rec, q, "DDSSUMA");
                row.akc += ColumnDec(rec, q, "AKCIZ");
            }
        } else {
            l.qu = quant;
            l.valS = ColumnDec(rec, q, "VALST");
            l.docS = ColumnDec(rec, q, "DOCST");
            l.dostS = ColumnDec(rec, q, "DOSTST");
            l.otsS = ColumnDec(rec, q, "OTSSUMA");
            l.dds = ColumnDec(rec, q, "DDSSUMA");
            l.akc = ColumnDec(rec, q, "AKCIZ");
            *lines << l;
        }
        const QString texts[] = {l.tip, l.nomer, l.data, l.arc, l.arcN};
        // The five document texts sit in fields 7 to 11; each gets at least its text length plus
        // 3.
        for (int i = 0; i < 5; ++i)
            WidenField(f, 7 + i, texts[i], 3);
    }
    if (q.lastError().isValid()) {
        mError = db::errorMessage(q.lastError());
        return false;
    }
    return true;
}

LayoutSpec TStockPrep::MovementLayout(int code) const
{
    LayoutSpec l = Spec(code);
    const QString from = TStockSel::DateText(mSel.st.fromDate), to = TStockSel::DateText(mSel.st.toDate);
    // Odd codes are the by-documents reports: 6 is the summary of receipts and 7 the same with
    // documents.
    const bool byDocs = code % 2 == 1;
    const QString tail = byDocs ? QStringLiteral(" (ПО ДОКУМЕНТИ)") : QStringLiteral(" (СУМАРНО)");
    const int b = Base(code);
    if (mSel.currency()) {
        l.title = (b == 6 ? QStringLiteral("ПРИХОД НА ВАЛУТА") : QStringLiteral("РАЗХОД НА ВАЛУТА")) + tail;
        l.period = from != to ? "ЗА ПЕРИОДА ОТ " + from + " ДО " + to + " ГОД." : "КЪМ " + from + " ГОД.";
    } else {
        const QString kind = mSel.KindUpper();
        const QString word = b == 6 ? QStringLiteral("ДОСТАВКА НА ") : b == 8 ? QStringLiteral("РАЗХОД НА ")
                             : b == 10 ? QStringLiteral("ОТЧЕТ ЗА ПРОДАЖБИТЕ НА ") : QStringLiteral("ПРОДАЖБИ НА ");
        l.title = word + kind + tail;
        l.period = from != to ? "ЗА ПЕРИОДА ОТ " + from + " ДО " + to + " ГОД." : "ЗА " + from + " ГОД.";
    }
    l.documents = byDocs;
    return l;
}

namespace {
QString MovementCaption(const TStockSel &sel, int code)
{
    // Indexed by stock kind less one; the clamp keeps a kind outside 1 to 6 within the array, so 0
    // reads the first name and 9 the last.
    static const char *const kinds[] = {"МАТЕРИАЛИ", "ПРОДУКЦИЯ", "СТОКИ", "АМБАЛАЖ", "МЛАДИ ЖИВОТНИ",
                                        "ЖИВОТНИ ЗА УГОЯВАНЕ"};
    const int b = Base(code);
    QString word;
    if (sel.currency())
        word = b == 6 ? QStringLiteral("ПРИХОД НА ВАЛУТА") : QStringLiteral("РАЗХОД НА ВАЛУТА");
    else
        word = QString(b == 6 ? "ДОСТАВКИ НА " : b == 8 ? "РАЗХОД НА " : b == 10 ? "ОТЧЕТ ЗА ПРОДАЖБИТЕ НА "
                       : code == 13 ? "ПРОДАЖБА НА " : "ПРОДАЖБИ НА ") +
               QString::fromUtf8(kinds[std::clamp(sel.st.stockKind, 1, 6) - 1]);
    const QString tail = code % 2 ? QStringLiteral(" (ПО ДОКУМЕНТИ)") : QStringLiteral(" (СУМАРНО)");
    const QString from = TStockSel::DateText(sel.st.fromDate), to = TStockSel::DateText(sel.st.toDate);
    return from != to ? word + tail + " ОТ " + from + " ДО " + to + " ГОД." : word + tail + " КЪМ " + from + " ГОД.";
}
} // namespace

PrepResult TStockPrep::PrepareMat6(int code)
{
    composed.clear();
    const int g = mSel.SubtotalMode();
    mSel.Sorting();
    const int b = Base(code);
    // Names the same side Movement filters for this code: debit for receipts, credit for the rest.
    mSel.run.filterField1 = b == 6 ? QStringLiteral("CONT_DTSMET") : QStringLiteral("CONT_KTSMET");
    PrepResult res;
    res.viewKind = code % 2 ? 7 : 6;
    res.view = {g, code, mSel.st.stockKind, TStockSel::DateText(mSel.st.fromDate),
                TStockSel::DateText(mSel.st.toDate), MovementCaption(mSel, code)};
    if (mSel.currency())
        Progress(b == 6 ? QStringLiteral("Подготовка на прихода...") : QStringLiteral("Подготовка на разхода..."));
    else
        Progress(b == 6 ? QStringLiteral("Подготовка на доставките...")
                 : b == 8 ? QStringLiteral("Подготовка на разхода...")
                          : QStringLiteral("Подготовка на продажбите..."));
    RazhTable t;
    SqlText sql;
    QSqlQuery q;
    // The order matters: each step needs the result of the one before, and the first failure ends
    // the chain. The same sql and q serve every pass, so a result must be read out before the next
    // statement is opened.
    if (!PrepareQry6(code, &sql) || !Open(sql, &q) || !SetViewMat6(code, g, q, t))
        return Fail({});
    // The book values go into the same table right after the sales. Run the other way round, the
    // sales pass would clear them.
    if (b == 10 && !mSel.currency()) {
        const int book = code == 11 ? 21 : 20;
        if (!PrepareQry6(book, &sql) || !Open(sql, &q) || !SetViewMat6(book, g, q, t))
            return Fail({});
    }
    if (code % 2) {
        QList<RazhDocLine> lines;
        Progress(mSel.currency() ? (b == 6 ? QStringLiteral("Документи по прихода...") : QStringLiteral("Документи по разхода..."))
                 : b == 6 ? QStringLiteral("Документи от доставките...")
                 : b == 8 ? QStringLiteral("Документи от разхода...")
                          : QStringLiteral("Документи от продажбите..."));
        if (!PrepareQryDoc7(code, &sql) || !Open(sql, &q) || !SetViewDoc7(code, g, q, &lines))
            return Fail({});
        // Same list again: the book-value lines of code 21 join the sales lines already in it.
        if (code == 11 && (!PrepareQryDoc7(21, &sql) || !Open(sql, &q) || !SetViewDoc7(21, g, q, &lines)))
            return Fail({});
        // Storing waits until every statement has been read, so a failed query ends the report
        // before either work table is written.
        if (!mSel.Dat().StoreRazhDoc(lines, false, &mError))
            return Fail({});
    }
    if (!mSel.Dat().StoreRazh(t, &mError))
        return Fail({});
    res.layout = MovementLayout(code);
    res.ok = true;
    // An empty period is not an error: ok stays true and the message says that nothing was found.
    res.hasRows = !t.isEmpty();
    if (!res.hasRows)
        res.message = QStringLiteral("НЕ СА НАМЕРЕНИ ДАННИ ЗА ИЗБРАНИЯ ПЕРИОД.");
    return res;
}

// Both entry points share one path; the parity of the code alone decides whether documents are
// read.
PrepResult TStockPrep::PrepareMat7(int code) { return PrepareMat6(code); }

} // namespace mirt::stock
