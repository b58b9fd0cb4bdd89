#include "DnevDos.h"

#include "MainDat.h"
#include "MirtLibQt.h"
#include "OutputHooks.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace mirt::vat {

namespace {

const QString kTen0 = QStringLiteral("0000000000");

// Fields of the text columns, in print order.
QStringList TextColumns(Ledger ledger)
{
    QStringList c = {"RedNumb", "Klon", "Vid", "DocNumb", "Data", "KontrIN"};
    if (ledger == Ledger::Purchases)
        c << "KontrIme";
    return c;
}

QString TextOf(Ledger ledger, const LedgerRow &r, const QString &field)
{
    if (field == QLatin1String("RedNumb"))
        return QString::number(r.RedNumb);
    if (field == QLatin1String("Klon"))
        return QString::number(r.Klon);
    if (field == QLatin1String("Vid"))
        return r.Vid;
    if (field == QLatin1String("DocNumb"))
        return r.DocNumb;
    if (field == QLatin1String("Data"))
        return r.Data;
    if (field == QLatin1String("KontrIN"))
        return ledger == Ledger::Sales && r.KontrIN == kTen0 ? QString() : r.KontrIN;
    return r.KontrIme;
}

QString Fit(const QString &text, int width)
{
    const QString t = text.left(width);
    return t + QString(width - t.size(), ' ');
}

// An amount right-aligned in its cell; one that does not fit shows as "#" rather than as a
// different number.
QString AmountCell(double value, int width)
{
    const QString s = mirt::RealToStr(width, 2, true, value).trimmed();
    if (s.size() > width)
        return QString(width, '#');
    return QString(width - s.size(), ' ') + s;
}

QString Blanks(int n) { return QString(std::max(0, n), ' '); }

// A text that ends `before` characters ahead of the end of the rule line, padded to W - 1
// and one blank added.
QString EndingBefore(const QString &text, int ruleLength, int before, int w)
{
    QString line = Blanks(ruleLength - before - int(text.size())) + text;
    if (line.size() < w - 1)
        line += Blanks(w - 1 - int(line.size()));
    return line + ' ';
}

} // namespace

QString LedgerTemplateName(Ledger ledger)
{
    return ledger == Ledger::Purchases ? QStringLiteral("DNEVPOK.FRM") : QStringLiteral("DNEVPROD.FRM");
}

QString FindLedgerTemplate(Ledger ledger, const QString &baseDir, const QString &programDir)
{
    const QString name = LedgerTemplateName(ledger);
    const QString bin = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    for (const QString &dir : {baseDir, bin}) {
        if (dir.isEmpty())
            continue;
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

int LedgerDosColumns(Ledger ledger) { return ledger == Ledger::Purchases ? 14 : 23; }

LedgerTemplate ParseLedgerTemplate(Ledger ledger, const QString &text)
{
    LedgerTemplate t;
    QString fields;
    const QStringList lines = text.split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(QLatin1String("<HEADS>")))
            t.heads << line.mid(7);
        else if (line.startsWith(QLatin1String("<TITLES>")))
            t.titles << line.mid(8);
        else if (line.startsWith(QLatin1String("<BODYLN>")))
            t.body << line.mid(8);
        else if (line.startsWith(QLatin1String("<FIELDS>")))
            fields = line.mid(8); // the last one wins
    }
    for (int i = 0; i < LedgerDosColumns(ledger); ++i) {
        const QString two = fields.mid(2 * i, 2);
        bool ok = false;
        const int w = two.trimmed().toInt(&ok);
        t.widths << (ok && w > 0 ? w : 0);
    }
    return t;
}

bool ReadLedgerTemplate(Ledger ledger, const QString &path, LedgerTemplate *tpl)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder dec("windows-1251");
    *tpl = ParseLedgerTemplate(ledger, dec.decode(f.readAll()));
    return true;
}

int LedgerDosWidth(const LedgerTemplate &tpl)
{
    int w = 1;
    for (int x : tpl.widths)
        w += x + 1;
    return w;
}

bool LedgerDosReport(Ledger ledger, const LedgerTemplate &tpl, const QList<LedgerRow> &rows,
                     const QString &period, TDosReport *out, QString *error)
{
    const QString name = LedgerTemplateName(ledger);
    if (tpl.heads.size() < 3 || tpl.titles.isEmpty()) {
        if (error)
            *error = QStringLiteral("Формулярът ") + name +
                     QStringLiteral(" е непълен: необходими са поне три реда <HEADS> и един ред <TITLES>.");
        return false;
    }
    if (tpl.widths.contains(0)) {
        if (error)
            *error = QStringLiteral("Формулярът ") + name +
                     QStringLiteral(" не съдържа ширините на всички колони в реда <FIELDS>.");
        return false;
    }
    const QStringList texts = TextColumns(ledger);
    const int nText = int(texts.size());
    const int w = LedgerDosWidth(tpl);
    const int cap = std::min(w, int(TDosReport::MaxLine));
    QStringList heads = tpl.heads;
    heads[1] = QStringLiteral("ИН по ЗДДС: ") + mirt::DDSNomer;
    heads[2] = QStringLiteral("Дамъчен период: ") + period.mid(4, 2) + "/" + period.left(4);
    const QString rule = tpl.titles.first();

    // The lines are laid out whole and cut at the viewer's limit by the writer.
    TDosReport rep({});
    rep.Tagged(QStringLiteral("<Head>"), mirt::PrnTitle(cap, heads[0], ' '));
    for (int i = 1; i < heads.size(); ++i)
        rep.Tagged(QStringLiteral("<Head>"), heads[i]);
    for (const QString &t : tpl.titles)
        rep.Tagged(QStringLiteral("<Title>"), t);
    rep.Tagged(QStringLiteral("<EmptyLine>"), Blanks(w));
    rep.Tagged(QStringLiteral("<EndLine>"), Blanks(w));
    for (const QString &b : tpl.body)
        rep.Line(b);
    rep.Line(rule);

    const int amounts = Layout(ledger).amounts;
    QList<double> totals(amounts, 0.0);
    {
        ProgressScope progress(QStringLiteral("Подготовка за печат"), {}, int(rows.size()));
        for (const LedgerRow &r : rows) {
            QString line = QStringLiteral("|");
            for (int c = 0; c < nText; ++c)
                line += Fit(TextOf(ledger, r, texts[c]), tpl.widths[c]) + '|';
            for (int a = 0; a < amounts; ++a) {
                const double v = mirt::RealRound(2, r.kol.value(a).toDouble());
                totals[a] += v;
                line += AmountCell(v, tpl.widths[nText + a]) + '|';
            }
            rep.Line(line);
            prompt().progressStep();
        }
    }
    rep.Line(rule);
    QString total = QStringLiteral("|") + Fit(QStringLiteral("ОБЩО"), tpl.widths[0]) + '|';
    for (int c = 1; c < nText; ++c)
        total += Blanks(tpl.widths[c]) + '|';
    for (int a = 0; a < amounts; ++a)
        total += AmountCell(totals[a], tpl.widths[nText + a]) + '|';
    rep.Line(total);
    rep.Line(rule);
    for (int i = 0; i < 3; ++i)
        rep.Line(Blanks(w));
    rep.Line(EndingBefore(mirt::DDSDluznost + ": " + mirt::SysMol, int(rule.size()), 29, w));
    rep.Line(EndingBefore(QStringLiteral("Подпис и печат: "), int(rule.size()), 9, w));
    *out = rep;
    return true;
}

bool LedgerPageView(Ledger ledger, const QList<LedgerRow> &rows, const QString &period,
                    const QString &baseDir, const QString &workDir, const QString &programDir)
{
    const bool pok = ledger == Ledger::Purchases;
    const QString name = LedgerTemplateName(ledger);
    const QString path = FindLedgerTemplate(ledger, baseDir, programDir);
    LedgerTemplate tpl;
    if (path.isEmpty() || !ReadLedgerTemplate(ledger, path, &tpl)) {
        ShowMessage(MsgKind::Warning,
                    QStringLiteral("В директория: ") + baseDir +
                        QStringLiteral("не е намерен формуляра с дневника на ") +
                        (pok ? QStringLiteral("покупките") : QStringLiteral("продажбите")) + ": " +
                        name + "\n" + QStringLiteral("Моля копирайте UZA5UPD1.EXE в директория: ") +
                        mirt::PrivDir + QStringLiteral(" и го стартирайте") + "\n" +
                        QStringLiteral("След това копирайте от ") + mirt::PrivDir +
                        QStringLiteral(" файла ") + name + QStringLiteral(" в директория: ") + baseDir +
                        QStringLiteral(" и опитайте отново."));
        return false;
    }
    TDosReport rep({});
    QString error;
    if (!LedgerDosReport(ledger, tpl, rows, period, &rep, &error)) {
        ShowMessage(MsgKind::Warning, QStringLiteral("ВНИМАНИЕ! ") + error);
        return false;
    }
    return rep.PageView(workDir, programDir);
}

} // namespace mirt::vat
