/*
 * Shows the entries of one account as a journal under a panel with its opening balance, turnovers
 * and closing balance, and sends the same result to print, Excel or Word. A run copies the input
 * fields into the parameters of mJur, lets it process them, and redraws the panel and the document
 * grid from what it then holds. The outputs are gathered from mJur by JournalOutput rather than
 * from the widgets, so a run has to come first. The line order in mOrder is shared by the grid
 * query and the outputs.
 */
#include "SmetJurForm.h"

#include "Mask.h"
#include "MainDat.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SheetGrid.h"
#include "SheetRun.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::accounts {

namespace {

QString PanelAmount(Cents c, int decimals)
{
    return report::FormatMask(QStringLiteral("#,##0.00;-#,##0.00"), FromCents(c, decimals));
}

} // namespace

TSmetJurForm::TSmetJurForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                           QWidget *parent)
    : TSprAnDateForm(db, work, workDir, parent),
      mJur(std::make_unique<TSmetJurDat>(db, work, workDir))
{
    setWindowTitle(QStringLiteral("Журнал на сметка"));
    SaldaBox->hide();
    mSaldaLbl->hide();
    GridAnal->hide();
    auto *panel = new QGridLayout;
    const char *captions[] = {"САЛДО В НАЧАЛОТО", "ДЕБИТ ОБОРОТ", "КРЕДИТ ОБОРОТ", "САЛДО В КРАЯ"};
    NacLbl = new QLabel(QStringLiteral("Дт"));
    KrLbl = new QLabel(QStringLiteral("Дт"));
    NacSaldo = new QLineEdit;
    DtOborot = new QLineEdit;
    KtOborot = new QLineEdit;
    KrSaldo = new QLineEdit;
    QLineEdit *fields[] = {NacSaldo, DtOborot, KtOborot, KrSaldo};
    // Just the two balances carry a side label; the null entries leave the label column beside the
    // turnovers empty.
    QLabel *sides[] = {NacLbl, nullptr, nullptr, KrLbl};
    // A figure takes two grid columns and its caption spans both: for i = 3 the side label goes to
    // column 6 and the field to column 7.
    for (int i = 0; i < 4; ++i) {
        panel->addWidget(new QLabel(QString::fromUtf8(captions[i])), 0, 2 * i, 1, 2);
        if (sides[i])
            panel->addWidget(sides[i], 1, 2 * i);
        fields[i]->setReadOnly(true);
        fields[i]->setAlignment(Qt::AlignRight);
        panel->addWidget(fields[i], 1, 2 * i + 1);
    }
    mLay->insertLayout(1, panel);
    SmetFldsIn->setChecked(true);
}

TSmetJurForm::~TSmetJurForm() = default;

// The base call does not reach mJur, a member of this class, so its flag has to be set here as
// well.
void TSmetJurForm::Requery()
{
    TSprAnDateForm::Requery();
    if (mJur)
        mJur->NeedRequery = true;
}

bool TSmetJurForm::BtnProcessClick()
{
    TSmetJurDat &d = *mJur;
    d.params.startText = StartDate->text();
    d.params.endText = EndDate->text();
    d.params.smetka = Smetka->text();
    d.params.grid = Grid();
    d.params.smetFldsIn = SmetFldsIn->isChecked();
    d.params.workYear = WorkYear;
    d.params.decimals = SysTotalDec;
    // Read before the run: an enabled print button stands for a journal already on show, the one
    // case in which a refusal has something to redraw.
    const bool shown = BtnPrint->isEnabled();
    if (!RunProcess([&d](const Progress &pr) { return d.Process(pr); })) {
        // A refused run leaves the last journal as it was.
        if (shown)
            ShowSheet();
        return false;
    }
    // The lines keep the order the user chose last.
    ShowSheet();
    SetOutputEnabled(true);
    GridAnDoc->setFocus();
    return true;
}

void TSmetJurForm::ShowSheet()
{
    const JurPanel &p = mJur->Panel();
    const int dec = mJur->params.decimals;
    NacLbl->setText(p.nacLbl);
    KrLbl->setText(p.krLbl);
    NacSaldo->setText(PanelAmount(p.nacSaldo, dec));
    DtOborot->setText(PanelAmount(p.dtOborot, dec));
    KtOborot->setText(PanelAmount(p.ktOborot, dec));
    KrSaldo->setText(PanelAmount(p.krSaldo, dec));
    ShowDocs();
    if (mDocs->rowCount() > 0)
        GridAnDoc->selectRow(0);
}

void TSmetJurForm::ClearViews()
{
    TSprAnDateForm::ClearViews();
    for (QLineEdit *e : {NacSaldo, DtOborot, KtOborot, KrSaldo})
        e->clear();
}

// The journal is not narrowed to one sheet row, so the SQL depends on the line order alone and no
// values are bound.
bool TSmetJurForm::DocsQuery(QString *sql, QVariantList *values) const
{
    *sql = JurDocsSql(mOrder);
    values->clear();
    return true;
}

QString TSmetJurForm::DocTitle(int k) const
{
    if (k == 2)
        return QStringLiteral(" Тип док.");
    // Field 12 belongs to the journal; DocFieldLabel gives an empty text for numbers above 11.
    if (k == 12)
        return QStringLiteral("Салдо");
    return DocFieldLabel(k);
}

// The period, account and switches come from the parameters copied by BtnProcessClick, so typing
// in the fields afterwards does not by itself change the output. The order is the current one.
JurOutput TSmetJurForm::JournalOutput() const
{
    JurOutput o;
    const SmetJurParams &p = mJur->params;
    o.work = mJur->Work();
    o.start = p.startText;
    o.end = p.endText;
    o.smetka = p.smetka;
    o.company = SysName;
    o.user = CurUserName;
    o.sources = AnalSources(mJur->Db(), mJur->Stru(), p.grid, mLists);
    o.smetFldsIn = p.smetFldsIn;
    o.order = mOrder;
    o.panel = mJur->Panel();
    o.decimals = p.decimals;
    return o;
}

void TSmetJurForm::BtnPrintClick()
{
    PrintChoice([this] { return JurDos(JournalOutput()); },
                [this] {
                    TRepJurForm rep(JournalOutput());
                    rep.Preview(this);
                });
}

void TSmetJurForm::BtnExcelClick()
{
    JurExcel(JournalOutput(), WorkDir);
}

void TSmetJurForm::BtnWordClick()
{
    WordExport([this] { return JurExcel(JournalOutput(), WorkDir); });
}

} // namespace mirt::accounts
