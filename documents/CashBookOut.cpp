#include "CashBookOut.h"

#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "RptKasa.h"

namespace mirt::docs {

QList<int> CashDosWidths(const CashBookResult &r)
{
    QList<int> w;
    for (int f = 0; f < FldCount; ++f)
        if (CashFieldShown(f))
            w << r.widths[f];
    return w;
}

TDosReport CashBookDos(const CashBookResult &r, const QString &company)
{
    TDosReport rep(CashDosWidths(r));
    const int dec = r.decimals;
    rep.HeadTitle(QStringLiteral("КАСОВА КНИГА"));
    rep.HeadTitle(CashPeriodText(r.sDate, r.eDate));
    rep.HeadCompany(company);
    rep.Head(QStringLiteral("НАЧАЛНО САЛДО:") + CashAmountText(r.nacSaldo, dec) +
             QStringLiteral("  ПРИХОД:") + CashAmountText(r.dtOborot, dec) +
             QStringLiteral("  РАЗХОД:") + CashAmountText(r.ktOborot, dec) +
             QStringLiteral("  КРАЙНО САЛДО:") + CashAmountText(r.krSaldo, dec));
    QStringList captions;
    for (int f = 0; f < FldCount; ++f)
        if (CashFieldShown(f))
            captions << CashCaption(f);
    rep.Captions({captions}, CaptionAlign::Left);
    rep.EmptyLine();
    rep.EndLine();
    for (const CashRow &row : r.rows) {
        QStringList cells;
        int c = 0;
        for (int f = 0; f < FldCount; ++f) {
            if (!CashFieldShown(f))
                continue;
            if (CashFieldRight(f)) {
                const Cents v = f == FldPrihod   ? row.prihod
                                : f == FldRazhod ? row.razhod
                                                 : row.saldo;
                cells << rep.Number(c, double(v) / 100.0, dec);
            } else {
                cells << rep.Text(c, r.Text(row, f));
            }
            ++c;
        }
        rep.Row(cells);
    }
    return rep;
}

int CashBookWriteSheet(const CashBookResult &r, const QString &user, office::Worksheet &sh)
{
    const QString number = QStringLiteral("0.") + QString(qMax(0, r.decimals), '0');
    const QString numFormat = r.decimals > 0 ? number : QStringLiteral("0");
    sh.SetBold(QStringLiteral("A1:G2"));
    sh.SetFontSize(QStringLiteral("A1:G2"), 9);
    sh.SetBold(QStringLiteral("A3:G3"));
    sh.SetFontSize(QStringLiteral("A3:G3"), 8);
    sh.SetInterior(QStringLiteral("A3:G3"), 20);
    sh.SetText(1, 1, user);
    sh.SetText(1, 4, QStringLiteral("К А С О В А   К Н И Г А"));
    sh.SetText(2, 4, CashPeriodText(r.sDate, r.eDate));
    // The shown fields in columns A to G.
    int col = 0;
    for (int f = 0; f < FldCount; ++f) {
        if (!CashFieldShown(f))
            continue;
        ++col;
        sh.SetText(3, col, CashCaption(f));
        sh.SetColumnWidth(col, r.widths[f]);
    }
    sh.SetBold(QStringLiteral("A4:G5"));
    sh.SetFontSize(QStringLiteral("A4:G5"), 8);
    const char *heads[] = {"НАЧАЛНО САЛДО", "ПРИХОДО", "РАЗХОД", "КРАЙНО САЛДО"};
    const Cents sums[] = {r.nacSaldo, r.dtOborot, r.ktOborot, r.krSaldo};
    for (int i = 0; i < 4; ++i) {
        sh.SetText(4, i + 1, QString::fromUtf8(heads[i]));
        sh.SetNumber(5, i + 1, double(RoundCents(sums[i], r.decimals)) / 100.0, numFormat);
    }
    const int first = 6;
    int row = first;
    for (const CashRow &c : r.rows) {
        const QString range = QStringLiteral("A%1:G%1").arg(row);
        sh.SetFontSize(range, 8);
        if (row % 2 == 1)
            sh.SetInterior(range, 19);
        col = 0;
        for (int f = 0; f < FldCount; ++f) {
            if (!CashFieldShown(f))
                continue;
            ++col;
            if (CashFieldRight(f)) {
                const Cents v = f == FldPrihod ? c.prihod : f == FldRazhod ? c.razhod : c.saldo;
                sh.SetNumber(row, col, double(v) / 100.0, numFormat);
            } else {
                sh.SetText(row, col, r.Text(c, f));
            }
        }
        ++row;
    }
    return first;
}

bool CashBookExcel(const CashBookResult &r, const QString &user, const QString &workDir)
{
    StartExcel(true);
    CashBookWriteSheet(r, user, ExportSheet(QStringLiteral("Касова книга")));
    return FinishExcel(workDir);
}

void CashBookPreview(const CashBookResult &r, const QString &company, QWidget *parent)
{
    TRepKasaForm rep;
    rep.Fill(r, company);
    rep.Preview(parent);
}

} // namespace mirt::docs
