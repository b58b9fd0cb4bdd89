#include "Hron1Out.h"

#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "Mask.h"
#include "OutputHooks.h"

#include <cmath>

namespace mirt::chrono {

QString Hron1WidthWarning()
{
    return QStringLiteral("ВНИМАНИЕ! Размерът на справката превишава максимално възможнaта "
                          "широчина на печатната страница. Моля намалете броя на избраните "
                          "полета  и опитайте отново.");
}

namespace {

// A column as wide as its longest text prints (the statement's 6 pixels a character are
// narrower than most letters): the caption, every cell as the mask shows it and the total.
qreal PrintWidth(const Hron1Result &res, int c)
{
    using report::PrintedSize;
    const Hron1Column &col = res.cols[c];
    qreal need = PrintedSize(report::Bold(), col.caption).width() + 8;
    QString mask = QStringLiteral("#,##0");
    if (res.decimals > 0)
        mask += "." + QString(res.decimals, '0');
    for (const QStringList &row : res.rows) {
        const QString text =
            col.align == 'R' ? report::FormatMask(mask, StrToReal(row.value(c))) : row.value(c);
        need = std::max(need, PrintedSize(report::Style(), text).width() + 6);
    }
    if (col.align == 'R')
        need = std::max(need, PrintedSize(report::Bold(),
                                          report::FormatMask(mask, res.totals.value(c)))
                                      .width() + 6);
    return std::ceil(need);
}

} // namespace

THron1Out::THron1Out(const Hron1Result &res, const QString &period, const QString &company,
                     const QString &user)
    : mRes(res), mModel(0, int(res.cols.size()))
{
    for (const QStringList &row : res.rows) {
        QList<QStandardItem *> items;
        for (int c = 0; c < res.cols.size(); ++c) {
            auto *it = new QStandardItem(row.value(c));
            if (res.cols[c].align == 'R')
                it->setData(StrToReal(row.value(c)), Qt::EditRole);
            items << it;
        }
        mModel.appendRow(items);
    }
    mRep.titles = {QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ"), QStringLiteral("ПО СИНТЕТИЧНИ СМЕТКИ")};
    mRep.period = period;
    mRep.company = company;
    mRep.userName = user;
    mRep.model = &mModel;
    mRep.sheetBase = QStringLiteral("Синт.хрон.ведoмост");
    mRep.captionAlign = CaptionAlign::Left;
    for (int c = 0; c < res.cols.size(); ++c) {
        const Hron1Column &col = res.cols[c];
        TOutColumn oc{col.caption, col.width, c};
        if (col.align == 'R') {
            oc.kind = TOutColumn::Number;
            oc.decimals = res.decimals;
            oc.total = true;
            oc.excelText = true; // the sheet holds the texts the grid shows
        }
        oc.printWidth = PrintWidth(res, c);
        oc.wrap = col.expr == QStringLiteral("DOC_TEXT");
        mRep.columns << oc;
    }
}

TDosReport THron1Out::Dos() const
{
    TDosReport rep = mRep.Dos();
    if (!mRep.HasTotals()) {
        // The total row stands even without an amount column.
        QStringList blanks;
        for (int c = 0; c < mRep.columns.size(); ++c)
            blanks << rep.Blank(c);
        rep.Row(blanks);
        rep.Rule();
    }
    return rep;
}

bool THron1Out::PageView(const QString &workDir) const
{
    return Dos().PageView(workDir);
}

int THron1Out::LayoutWidth() const
{
    int w = 0;
    for (const Hron1Column &c : mRes.cols)
        w += c.width * 6 + 6;
    return w;
}

std::unique_ptr<report::Report> THron1Out::Layout() const
{
    const int r = LayoutWidth();
    if (r + 4 > 1010) {
        ShowMessage(MsgKind::Warning, Hron1WidthWarning());
        return nullptr;
    }
    TTableReport one = mRep;
    one.titles = {QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ ПО СИНТЕТИЧНИ СМЕТКИ")};
    // The measured columns may need landscape where their characters would not.
    qreal fitted = 0;
    for (const TOutColumn &c : mRep.columns)
        fitted += c.printWidth;
    report::Report portrait;
    portrait.SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    const bool wide = r + 4 > 681 || fitted > portrait.BandWidth();
    return one.Layout(wide ? report::Orientation::Landscape : report::Orientation::Portrait);
}

void THron1Out::WriteSheet(office::Worksheet &sh) const
{
    const int first = mRep.WriteSheet(sh);
    const int total = first + int(mRes.rows.size());
    sh.SetText(total, 1, QStringLiteral("ОБЩО"));
    for (int c = 0; c < mRes.cols.size(); ++c)
        if (mRes.cols[c].align == 'R')
            sh.SetAmountText(total, c + 1,
                             Trim(RealToStr(16, mRes.decimals, true, mRes.totals.value(c))));
}

bool THron1Out::ExportExcel(const QString &workDir, QString *savedPath) const
{
    StartExcel();
    WriteSheet(ExportSheet(mRep.sheetBase));
    return FinishExcel(workDir, savedPath);
}

bool THron1Out::ExportWord(const QString &workDir, QString *savedPath) const
{
    return ExportToWord(
        workDir, [&] { return ExportExcel(workDir); },
        QStringLiteral("Справката не може да бъде показана в Microsoft Word."), savedPath);
}

} // namespace mirt::chrono
