/*
 * Builds one account's journal in stages: the inputs are checked, ledger rows are read into
 * memory, filtered and summed into document lines and period totals, then sorted and written to
 * SPRANALD with a running balance. Process drives Read, Build and Store in that order; Read is
 * skipped when the rows in memory still fit the request. The stages pass data through members:
 * Build fills the sums, panel and lines from the rows read, and Store needs those same rows
 * because each line only points to one of them. Amounts are integers of the smallest unit until
 * they are bound or printed. The free functions query the finished table and format its figures.
 */
#include "SmetJur.h"

#include <cstring>
#include <numeric>
#include <unordered_map>

#include "Amounts.h"
#include "LocalDb.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::accounts {

namespace {

// The table's order (its primary index with the constant DAnal1..7 left out).
const char *const kIndexOrder = "AccDate, DocType, DocNumb, DocDate, DocArc, DocArcN, DtSmet, "
                                "KtSmet, DocKey";

// A balance by the account kind: the side and the amount shown (status 1 keeps the debit side
// with its sign, 2 the credit side with the sign turned, 0 the side of the sign).
void Place(int status, Cents b, QString *side, Cents *shown)
{
    // A zero balance has no side for any account kind, so the label is emptied and no sign is
    // worked out.
    if (b == 0) {
        side->clear();
        *shown = 0;
        return;
    }
    *side = status >= 2 ? QStringLiteral("Кт") : QStringLiteral("Дт");
    // With b = -5000, status 0 gives "Кт" and 5000, status 1 gives "Дт" and -5000, and status 2
    // gives "Кт" and 5000. Only status 0 lets the sign choose the side.
    if (status == 0) {
        *shown = b > 0 ? b : -b;
        if (b < 0)
            *side = QStringLiteral("Кт");
    } else {
        *shown = status == 1 ? b : -b;
    }
}

} // namespace

// Opening and closing stay debit positive in the panel for arithmetic, while the labelled amounts
// beside them follow the account kind. Store starts its running balance from the opening set here.
JurPanel MakeTotals(const JurSums &s, int status)
{
    JurPanel p;
    // Sums of dtNac 10000, dtPred 2000 and ktPred 5000 open at 7000. A turnover of 1000 debit and
    // 9000 credit then closes at -1000, which status 0 shows as "Кт" and 1000.
    p.opening = (s.dtNac + s.dtPred) - (s.ktNac + s.ktPred);
    Place(status, p.opening, &p.nacLbl, &p.nacSaldo);
    p.dtOborot = s.dtOb;
    p.ktOborot = s.ktOb;
    p.closing = p.opening + s.dtOb - s.ktOb;
    Place(status, p.closing, &p.krLbl, &p.krSaldo);
    return p;
}

QString AmountText(Cents c, int decimals)
{
    // Below 10^15 units the amount's shortest decimal is its exact digits: written directly,
    // as the library's formatter writes them, without its round trip through text.
    const Cents a = c < 0 ? -c : c;
    // Under this limit an amount has at most 15 digits, which with a sign and a point fit the
    // 24-byte buffer. Larger amounts and other numbers of decimals take the library's formatter.
    if (a >= 1000000000000000LL || decimals < 0 || decimals > 6)
        return Trim(RealToStr(20, decimals, true, FromCents(c, decimals)));
    char buf[24];
    return QString::fromLatin1(buf, db::ScaledText(c < 0, a, decimals, buf));
}

QString RunningSaldo(Cents b, int decimals)
{
    // Zero gives an empty text, not "0.00" as in BalanceText.
    if (b == 0)
        return {};
    return (b > 0 ? QStringLiteral("Дт ") : QStringLiteral("Кт ")) +
           AmountText(b > 0 ? b : -b, decimals);
}

// Gives the same text as RunningSaldo as UTF-8 in the caller's buffer, sparing a QString per line.
// The returned array does not own its bytes: it holds good only while buf lives and is not written
// again.
QByteArray RunningSaldoUtf8(Cents b, int decimals, char (&buf)[64])
{
    const Cents a = b < 0 ? -b : b;
    if (b == 0)
        return QByteArray::fromRawData(buf, 0);
    if (a >= 1000000000000000LL || decimals < 0 || decimals > 6) {
        const QByteArray t = RunningSaldo(b, decimals).toUtf8();
        // The text goes through a QString here and its length is not known beforehand, so the copy
        // is held to the buffer's size.
        const qsizetype n = std::min<qsizetype>(t.size(), sizeof buf);
        std::memcpy(buf, t.constData(), size_t(n));
        return QByteArray::fromRawData(buf, n);
    }
    const char *side = b > 0 ? "Дт " : "Кт ";
    // Counted in bytes, not letters: each Cyrillic letter takes two in UTF-8, so "Дт " is 5 bytes
    // and the digits start at buf + 5.
    const int sideLen = int(std::strlen(side));
    std::memcpy(buf, side, size_t(sideLen));
    return QByteArray::fromRawData(buf,
                                   sideLen + db::ScaledText(false, a, decimals, buf + sideLen));
}

QString BalanceText(const QString &side, Cents amount, int decimals)
{
    // Place leaves the side empty for zero, so joining the parts would print a leading blank.
    if (amount == 0)
        return QStringLiteral("0.00");
    return side + ' ' + AmountText(amount, decimals);
}

// The Saldo column was worked out in the table's own order. Another order given here only
// rearranges the rows; it does not recompute the balances to run down the screen.
QString JurDocsSql(const QList<int> &order)
{
    QStringList keys;
    for (int k : order) {
        // Field 12 is the running balance, named here; the other numbers are looked up by
        // DocField.
        const QString f = k == 12 ? QStringLiteral("Saldo") : DocField(k);
        if (f.isEmpty()) {
            // One number without a field drops the whole choice, not just that key, and the
            // table's order alone remains.
            keys.clear();
            break;
        }
        keys << f;
    }
    // The table's order settles what the chosen fields leave equal.
    keys << QString::fromLatin1(kIndexOrder);
    return QStringLiteral("SELECT DAnal1, DAnal2, DAnal3, DAnal4, DAnal5, DAnal6, DAnal7, AccDate, "
                          "DocType, DocName, DocNumb, DocDate, DocArc, DocArcN, DtSmet, KtSmet, "
                          "DtSuma, KtSuma, Saldo, DocKey FROM SPRANALD ORDER BY ") +
           keys.join(QStringLiteral(", "));
}

bool JurDocs(const QSqlDatabase &work, const QList<int> &order, QSqlQuery *q, QString *error)
{
    *q = QSqlQuery(work);
    if (q->exec(JurDocsSql(order)))
        return true;
    // The caller may pass a null error when only success or failure matters to it.
    if (error)
        *error = db::errorMessage(q->lastError());
    return false;
}

QStringList AnalSources(db::Database &db, const SmetStru &s, const OptGrid &grid,
                        const PickLists &lists)
{
    QStringList out;
    for (const OptRow &row : grid) {
        const int level = RowLevel(row.label);
        // A row adds a heading only if it has a filter, the filter is not the "not shown" choice
        // and its label yields a level, since the level number indexes LevelCode below.
        if (row.filter.isEmpty() || IsNotShown(row.filter) || level == 0)
            continue;
        QStringList lines;
        lists.Read(level, &lines);
        // The label's part after its first blank is the level's name: a label "1 Клиенти" would
        // give "Клиенти: " followed by the picked lines joined with commas.
        QString text = row.label.section(' ', 1) + QStringLiteral(": ") + lines.join(',');
        // The cut comes before a typed code and its name are added, so a long pick list cannot
        // push them out.
        text = text.left(150);
        if (UpCaseStr(row.filter) != QStringLiteral("ИЗБОР")) {
            QString name;
            QSqlQuery q = db.query();
            const bool found =
                db.exec(q,
                        QStringLiteral("SELECT NOM_NAME FROM NOM WHERE NDEF_CODE = ? AND "
                                       "NOM_CODE = ?"),
                        {s.LevelCode[level], row.filter}) &&
                q.next();
            // A found element is appended to the level's text. Otherwise the text is replaced, so
            // the heading is just the code and " ?"; a failed query ends here too.
            if (found)
                text += row.filter + ' ' + q.value(0).toString();
            else
                text = row.filter + QStringLiteral(" ?");
        }
        out << text;
    }
    return out;
}

TSmetJurDat::TSmetJurDat(db::Database &db, const QSqlDatabase &work, const QString &workDir)
    : mDb(db), mWork(work), mWorkDir(workDir)
{
}

// Loads everything that Build needs from the ledger into mRead and mOborSaldo. It relies on mStru,
// mFrom and mTo, which Process sets first.
bool TSmetJurDat::Read(Pass pass, const Progress &progress, QString *error)
{
    // An account without analytic levels takes its opening from its month balance.
    mBalFromObor = mStru.LevelCount == 0;
    // Cleared so that an account without an OBOR row opens at zero and not at the balance of an
    // earlier read.
    mOborSaldo = 0;
    if (!ReadAccountRows(mDb, pass, params.smetka, mFrom, mTo, !mBalFromObor, progress, &mRead,
                         error))
        return false;
    if (mBalFromObor) {
        QSqlQuery q = mDb.query();
        // The balance is taken for the start date's month. Movements between the first of that
        // month and the start date are added separately by Build.
        if (!mDb.exec(q,
                      QStringLiteral("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_YEAR = ? AND "
                                     "OBOR_MESEC = ? AND OBOR_SMETKA = ?"),
                      {params.workYear, mFrom.month(), params.smetka})) {
            *error = mDb.lastError();
            return false;
        }
        if (q.next())
            mOborSaldo = q.value(0).toDouble();
    }
    ++mReads;
    return true;
}

// Works only from the rows in memory and starts its sums and lines afresh, so a changed selection
// or correspondents setting takes effect without reading the ledger again.
void TSmetJurDat::Build(const Progress &progress)
{
    const int dec = params.decimals;
    PickLists lists(mWorkDir);
    ElementNames names(mDb);
    const RowClassifier cls(mStru, params.grid, lists, false, false, names);
    mSums = {};
    mLines.Clear();
    const qint32 keys = mLines.KeysOf({});
    // Credit balances are kept as positive amounts on their own side: -3000 adds 3000 to ktNac.
    auto addBalance = [&](Cents s) {
        if (s > 0)
            mSums.dtNac += s;
        else
            mSums.ktNac -= s;
    };
    if (mBalFromObor)
        addBalance(ToCents(mOborSaldo, dec));
    PostRow r;
    for (qsizetype i = 0; i < mRead.bal.size(); ++i) {
        mRead.bal.At(i, &r);
        if (cls.Passes(r))
            addBalance(ToCents(r.saldo, dec));
    }
    const int total = int(mRead.dt.size() + mRead.kt.size());
    int done = 0;
    const qint64 from = mFrom.toJulianDay();
    const PostRows *read[] = {&mRead.dt, &mRead.kt};
    for (int list = 0; list < 2; ++list) {
        const PostRows &rows = *read[list];
        // Rows with equal codes pass or fail alike, and an account's text has one number in
        // the line sums: each is worked out once, not for every posting.
        QHash<CodesKey, bool> passes;
        // One slot per text number of this list; -1 means the account has no number in mLines yet.
        std::vector<qint32> smetOf(size_t(rows.TextCount()), -1);
        auto smet = [&](qint32 id) {
            qint32 &n = smetOf[size_t(id)];
            if (n < 0)
                n = mLines.SmetOf(rows.Text(id));
            return n;
        };
        for (qsizetype i = 0; i < rows.size(); ++i) {
            ++done;
            // Reports every 64th row and the last one, so the bar reaches its end without a call
            // for each posting.
            if (progress && (done % 64 == 0 || done == total))
                progress(QStringLiteral("Подготовка на справката..."), done, total);
            const PostRows::Rec &c = rows.Record(i);
            const CodesKey codes = CodesOf(c);
            auto known = passes.constFind(codes);
            // The full row is unpacked and classified only for the first posting with a given set
            // of codes; later ones reuse the answer.
            if (known == passes.constEnd()) {
                rows.At(i, &r);
                known = passes.insert(codes, cls.Passes(r));
            }
            if (!*known)
                continue;
            const Cents v = ToCents(c.value, dec);
            const bool debit = c.tipkont == 1;
            // A posting before the start date moves the opening balance and gets no line. With a
            // start of 15.03, one dated 10.03 goes to dtPred or ktPred, while one dated 15.03 is
            // already turnover.
            if (c.acc < from) {
                (debit ? mSums.dtPred : mSums.ktPred) += v;
                continue;
            }
            (debit ? mSums.dtOb : mSums.ktOb) += v;
            // Without the correspondents both account numbers are 0, so postings of one document
            // that differ only in their accounts are not split by them.
            const bool corr = params.smetFldsIn;
            // The list and row passed here are how Store later finds the document's texts, so
            // mRead must stay unchanged until Store is done.
            DocLineSums::Line &l =
                mLines.Of(keys, list, i, c.docKey, c.acc,
                          corr ? smet(c.text[PostRows::DtSmetText]) : 0,
                          corr ? smet(c.text[PostRows::KtSmetText]) : 0);
            (debit ? l.dt : l.kt) += v;
        }
    }
    mPanel = MakeTotals(mSums, mStru.SmetStat);
}

// Replaces the whole content of SPRANALD with the lines of the last Build. Sorting is done in
// memory first; deleting, inserting and rebuilding the indexes then share one transaction.
bool TSmetJurDat::Store(QString *error)
{
    const int dec = params.decimals;
    const PostRows *read[] = {&mRead.dt, &mRead.kt};
    const std::vector<DocLineSums::Line> &lines = mLines.Lines();
    // The lines go in the table's order (kIndexOrder, as its columns compare), so that the
    // running balance after each is known before it is written: one insert per line. The
    // lines sort by numbers: dates by their day (their text order), the other columns by the
    // rank of their text, each text ranked once.
    struct Doc
    {
        std::array<qint32, 4> text{}; // DocType, DocNumb, DocArc, DocArcN
        qint64 date = 0;
        const QByteArray *name = nullptr;
    };
    std::vector<Doc> docs;
    std::vector<qint32> docOf(lines.size());
    std::array<QList<QString>, 4> values;
    // Each list's texts by their number in it, padded as DocLine pads them. Texts that pad
    // alike rank alike and give the same bytes, so they need not be one value.
    const std::array<int, 4> column = {PostRows::DocTypeText, PostRows::DocNumbText,
                                      PostRows::DocArcText, PostRows::DocArcNText};
    // A width of 0 means the text is taken as it is, which applies to DocType; the other three are
    // trimmed and padded to the run's widths.
    const std::array<int, 4> widths = {0, mLens.numb, mLens.arc, mLens.arcn};
    std::array<std::array<std::vector<qint32>, 4>, 2> byId;
    // The documents' texts as bound (their first 60 characters), by text number; a map whose
    // entries stay where they are, as the documents point to them.
    std::array<std::unordered_map<qint32, QByteArray>, 2> names;
    for (int list = 0; list < 2; ++list) {
        const size_t count = size_t(read[list]->TextCount());
        for (auto &ids : byId[size_t(list)])
            ids.assign(count, -1);
    }
    auto valueOf = [&](int list, size_t i, qint32 id) {
        qint32 &v = byId[size_t(list)][i][size_t(id)];
        // A text is padded and stored the first time its number turns up in a list; later uses get
        // the same index into values.
        if (v < 0) {
            const QString &raw = read[list]->Text(id);
            v = qint32(values[i].size());
            values[i].append(widths[i] > 0 ? PadLedgerText(TrimLedgerText(raw), widths[i])
                                           : raw);
        }
        return v;
    };
    auto nameOf = [&](int list, qint32 id) {
        // The text is cut and converted only when the entry is new, so lines sharing a text number
        // share one byte array.
        auto [it, isNew] = names[size_t(list)].try_emplace(id);
        if (isNew)
            it->second = read[list]->Text(id).left(60).toUtf8();
        return &it->second;
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        const int list = lines[n].list;
        const PostRows::Rec &c = read[list]->Record(lines[n].row);
        // A document's lines come together: its texts are taken at the first.
        if (docs.empty() || c.docKey == 0 ||
            c.docKey != read[lines[n - 1].list]->Record(lines[n - 1].row).docKey) {
            // Reached for the first line, for a change of document and for every line with docKey
            // 0, since 0 cannot show that two neighbours belong together. The emptiness test comes
            // first, so line n - 1 is not looked up when n is 0.
            Doc d;
            for (size_t i = 0; i < 4; ++i)
                d.text[i] = valueOf(list, i, c.text[size_t(column[i])]);
            d.date = c.docDate;
            d.name = nameOf(list, c.text[PostRows::DocTextText]);
            docs.push_back(d);
        }
        docOf[n] = qint32(docs.size() - 1);
    }
    byId = {};
    // The rank of each text of a column as the column compares (WIN1251), equal texts alike.
    auto rankOf = [](const auto &texts, qsizetype count) {
        std::vector<std::u32string> key(static_cast<size_t>(count));
        for (qint32 a = 0; a < qint32(count); ++a)
            key[size_t(a)] = local::Win1251Key(texts(a));
        std::vector<qint32> byText(key.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::sort(byText.begin(), byText.end(),
                  [&](qint32 a, qint32 b) { return key[size_t(a)] < key[size_t(b)]; });
        std::vector<qint32> rank(byText.size());
        qint32 k = 0;
        // The rank grows only where the key changes: texts "A", "B", "A" get ranks 0, 1, 0. Equal
        // texts must share a rank, or the later columns would never decide between them.
        for (size_t j = 0; j < byText.size(); ++j) {
            if (j > 0 && key[size_t(byText[j - 1])] != key[size_t(byText[j])])
                ++k;
            rank[size_t(byText[j])] = k;
        }
        return rank;
    };
    std::array<std::vector<qint32>, 4> ranks;
    for (size_t i = 0; i < 4; ++i)
        ranks[i] = rankOf([&](qint32 a) { return QStringView(values[i][a]); }, values[i].size());
    const std::vector<qint32> smetRank =
        rankOf([&](qint32 a) { return QStringView(mLines.Smet(a)); }, mLines.SmetCount());
    // The defaulted comparison goes through the members in the order declared, so this order must
    // match kIndexOrder. The keys below are also filled by position: moving a member means
    // changing all three places.
    struct Order
    {
        qint64 acc;
        qint32 type, numb;
        qint64 date;
        qint32 arc, arcn, dt, kt, docKey;
        auto operator<=>(const Order &) const = default;
    };
    std::vector<Order> keys(lines.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        const DocLineSums::Line &l = lines[n];
        const PostRows::Rec &c = read[l.list]->Record(l.row);
        const Doc &d = docs[size_t(docOf[n])];
        keys[n] = {c.acc,
                   ranks[0][size_t(d.text[0])],
                   ranks[1][size_t(d.text[1])],
                   d.date,
                   ranks[2][size_t(d.text[2])],
                   ranks[3][size_t(d.text[3])],
                   smetRank[size_t(l.dtSmet)],
                   smetRank[size_t(l.ktSmet)],
                   c.docKey};
    }
    std::vector<qint32> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts line numbers, not the lines themselves, so docOf and lines keep their common index.
    // Lines equal in every key stay in the order Build made them.
    std::stable_sort(order.begin(), order.end(),
                     [&](qint32 x, qint32 y) { return keys[size_t(x)] < keys[size_t(y)]; });
    keys = {};
    // Each text's bytes as bound, made once.
    std::array<std::vector<QByteArray>, 4> bytes;
    // Keeps the index of values, so the text numbers held in each Doc serve for the bytes too.
    for (size_t i = 0; i < 4; ++i)
        for (const QString &t : std::as_const(values[i]))
            bytes[i].push_back(t.toUtf8());
    values = {};
    DocLineTexts texts(mLines, mLens);
    QSqlDatabase w = mWork;
    // A failure after this point rolls back, so a half-written journal is not committed.
    if (!w.transaction()) {
        *error = w.lastError().text();
        return false;
    }
    QSqlQuery q(w);
    bool ok = q.exec(QStringLiteral("DELETE FROM SPRANALD"));
    QString err = ok ? QString() : q.lastError().text();
    // The lines are unique by their key: the table's unique index is built once they are in.
    QStringList indexes;
    // The dropped indexes are noted in the list from which CreateIndexes restores them after the
    // inserts.
    ok = ok && local::DropIndexes(w, QStringLiteral("SPRANALD"), &indexes, &err);
    if (ok) {
        local::BatchInsert put(
            w, QStringLiteral(
                   "INSERT INTO SPRANALD (DAnal1, DAnal2, DAnal3, DAnal4, DAnal5, DAnal6, DAnal7, "
                   "AccDate, DocType, DocNumb, DocDate, DocArc, DocArcN, DtSmet, KtSmet, DtSuma, "
                   "KtSuma, DocName, Saldo, DocKey) VALUES ('1', '1', '1', '1', '1', '1', '1', ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        ok = put.isValid();
        if (!ok)
            err = put.lastError();
        // The running balance after each line, debit positive.
        Cents b = mPanel.opening;
        // Lines must be written in sorted order, as each balance builds on the one before.
        // Starting from the opening and adding every line's turnover, the last balance equals the
        // panel's closing.
        for (qint32 i : order) {
            if (!ok)
                break;
            const size_t n = size_t(i);
            const DocLineSums::Line &s = lines[n];
            const PostRows::Rec &c = read[s.list]->Record(s.row);
            const Doc &d = docs[size_t(docOf[n])];
            // With an opening of 7000 and two decimals, a debit of 1000 gives 8000, "Дт 80.00"; a
            // credit of 9000 then gives -1000, "Кт 10.00".
            b += s.dt - s.kt;
            // Bind positions count the question marks only: the seven constant DAnal values take
            // none, so 0 is AccDate and 12 is DocKey.
            put.bindUtf8(0, texts.Day(c.acc));
            put.bindUtf8(1, bytes[0][size_t(d.text[0])]);
            put.bindUtf8(2, bytes[1][size_t(d.text[1])]);
            put.bindUtf8(3, texts.Day(d.date));
            put.bindUtf8(4, bytes[2][size_t(d.text[2])]);
            put.bindUtf8(5, bytes[3][size_t(d.text[3])]);
            put.bindUtf8(6, texts.Smet(s.dtSmet));
            put.bindUtf8(7, texts.Smet(s.ktSmet));
            put.bind(8, double(FromCents(s.dt, dec)));
            put.bind(9, double(FromCents(s.kt, dec)));
            put.bindUtf8(10, *d.name);
            char saldo[64];
            const QByteArray shown = RunningSaldoUtf8(b, dec, saldo);
            // The writer holds the line's texts until it writes them: its own copy.
            put.bindUtf8(11, QByteArray(shown.constData(), shown.size()));
            put.bind(12, c.docKey);
            ok = put.exec();
            if (!ok)
                err = put.lastError();
        }
        // Rows may still be waiting in the batch after the loop, so their errors can first appear
        // here. The flush has to come before the indexes are built and the transaction is
        // committed.
        if (ok && !put.flush()) {
            ok = false;
            err = put.lastError();
        }
    }
    ok = ok && local::CreateIndexes(w, indexes, &err);
    // The commit is tried only when all steps succeeded, so with ok still true the error is the
    // commit's own; otherwise err holds the first failure.
    if (!ok || !w.commit()) {
        *error = ok ? w.lastError().text() : err;
        w.rollback();
        return false;
    }
    return true;
}

QList<JurLine> TSmetJurDat::Lines() const
{
    QList<JurLine> out;
    QSqlQuery q(mWork);
    q.setForwardOnly(true);
    // Store fills the emptied table in sorted order, and rowid gives back that order of insertion,
    // in which the balances run on from line to line.
    if (!q.exec(QStringLiteral("SELECT AccDate, DocType, DocNumb, DocDate, DocArc, DocArcN, "
                               "DtSmet, KtSmet, DtSuma, KtSuma, DocName, Saldo, DocKey FROM "
                               "SPRANALD ORDER BY rowid")))
        return out;
    const int dec = params.decimals;
    while (q.next()) {
        JurLine l;
        l.acc = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        l.type = q.value(1).toString();
        l.numb = q.value(2).toString();
        l.date = QDate::fromString(q.value(3).toString(), Qt::ISODate);
        l.arc = q.value(4).toString();
        l.arcn = q.value(5).toString();
        l.dtSmet = q.value(6).toString();
        l.ktSmet = q.value(7).toString();
        // Turns the stored amount back into whole units: 50.00 with two decimals becomes 5000. The
        // decimals must still be those of the run that wrote the table.
        l.dt = ToCents(q.value(8).toDouble(), dec);
        l.kt = ToCents(q.value(9).toDouble(), dec);
        l.name = q.value(10).toString();
        l.saldo = q.value(11).toString();
        l.docKey = q.value(12).toInt();
        out << l;
    }
    return out;
}

// Runs the whole statement; the first step that fails ends it with its message. The checks are
// also set-up: CheckPeriod fills mFrom and mTo and CheckAccount fills mStru, which the later steps
// use.
RunResult TSmetJurDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(db::errorMessage(read.lastError()));
    RunResult r = CheckPeriod(params.startText, params.endText, params.workYear, &mFrom, &mTo);
    if (!r.ok)
        return r;
    r = CheckAccount(mDb, params.smetka, &mStru);
    if (!r.ok)
        return r;
    QString err;
    if (!CreateWTables(mWork, &err))
        return RunError(err);
    mLens = GetDocLens(mDb, mFrom, mTo);
    const Pass pass = PassOf(mStru.QuantKind);
    // The account and both date texts identify the rows in memory. If any of them changes, the
    // ledger is read again even when NeedRequery was not set.
    const QString readKey = params.smetka + '|' + params.startText + '|' + params.endText;
    if (NeedRequery || readKey != mReadKey) {
        if (!Read(pass, progress, &err))
            return RunError(db::errorMessage(err));
        // Noted only after a successful read, so repeating a run whose read failed reads the
        // ledger again.
        mReadKey = readKey;
        NeedRequery = false;
    }
    // Done on every run, even when Read was skipped, because the selection, correspondents or
    // decimals may have changed.
    Build(progress);
    if (progress)
        progress(QStringLiteral("Изчисляване на междинни салда"), 0,
                 int(mLines.Lines().size()));
    if (!Store(&err))
        return RunError(db::errorMessage(err));
    r.ok = true;
    return r;
}

} // namespace mirt::accounts
