#include "HronForm.h"

#include "BarForm.h"
#include "Database.h"
#include "Mask.h"
#include "OutputHooks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirt::chrono {

bool TellOutputFailure(const QString &error)
{
    if (error.isEmpty())
        return false;
    ShowMessage(MsgKind::Error, db::errorMessage(error));
    return true;
}

QVariant THronSqlModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() < align.size())
        return QVariant::fromValue(align[index.column()] | Qt::AlignVCenter);
    if (role == Qt::TextAlignmentRole && moneyCols.contains(index.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole && moneyCols.contains(index.column()))
        return report::FormatMask(QStringLiteral("#,##0.00"),
                                  QSqlQueryModel::data(index, Qt::EditRole).toDouble());
    if (role == Qt::BackgroundRole && highlight && highlight(index.row()))
        return QApplication::palette().color(QPalette::ToolTipBase);
    return QSqlQueryModel::data(index, role);
}

THronResultForm::THronResultForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto *v = new QVBoxLayout(this);
    mBody = new QVBoxLayout;
    v->addLayout(mBody, 1);
    Grid = new QTableView(this);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setStyleSheet(QStringLiteral("QHeaderView::section { color: #0080c0; }"));
    mBody->addWidget(Grid);

    mButtons = new QHBoxLayout;
    v->addLayout(mButtons);
    auto nav = [this](const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        mButtons->addWidget(b);
        return b;
    };
    NavFirst = nav(QStringLiteral("|<"), QStringLiteral("Първи"));
    NavPrior = nav(QStringLiteral("<"), QStringLiteral("Предходен"));
    NavNext = nav(QStringLiteral(">"), QStringLiteral("Следващ"));
    NavLast = nav(QStringLiteral(">|"), QStringLiteral("Последен"));
    auto move = [this](int how) {
        QAbstractItemModel *m = Grid->model();
        if (!m || m->rowCount() == 0)
            return;
        int row = Grid->currentIndex().row();
        row = how == 0 ? 0 : how == 1 ? row - 1 : how == 2 ? row + 1 : m->rowCount() - 1;
        GotoBookmark(std::clamp(row, 0, m->rowCount() - 1));
    };
    connect(NavFirst, &QToolButton::clicked, this, [=] { move(0); });
    connect(NavPrior, &QToolButton::clicked, this, [=] { move(1); });
    connect(NavNext, &QToolButton::clicked, this, [=] { move(2); });
    connect(NavLast, &QToolButton::clicked, this, [=] { move(3); });
    mButtons->addStretch(1);
    BtnPrint = new QPushButton(QStringLiteral("&Печат (F11)"), this);
    BtnExcel = new QPushButton(QStringLiteral("&Excel"), this);
    BtnWord = new QPushButton(QStringLiteral("&Word"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход (F12)"), this);
    for (QPushButton *b : {BtnPrint, BtnExcel, BtnWord, BtnExit}) {
        b->setAutoDefault(false);
        mButtons->addWidget(b);
    }
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcelClick(); });
    connect(BtnWord, &QPushButton::clicked, this, [this] { BtnWordClick(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
}

HronPeriod THronResultForm::Period() const
{
    HronPeriod p;
    p.byMonths = ByMonths;
    p.year = WYear;
    p.startMes = WStartMes;
    p.endMes = WEndMes;
    p.startDate = ParseDate(WStartDate);
    p.endDate = ParseDate(WEndDate);
    return p;
}

void THronResultForm::SetPeriod(const HronPeriod &p)
{
    ByMonths = p.byMonths;
    WYear = p.year;
    WStartMes = p.startMes;
    WEndMes = p.endMes;
    WStartDate = p.startDate.toString(QStringLiteral("dd.MM.yyyy"));
    WEndDate = p.endDate.toString(QStringLiteral("dd.MM.yyyy"));
}

void THronResultForm::SetOutputsEnabled(bool on)
{
    BtnPrint->setEnabled(on);
    BtnExcel->setEnabled(on);
    BtnWord->setEnabled(on);
}

int THronResultForm::Bookmark() const
{
    return Grid->currentIndex().row();
}

void THronResultForm::GotoBookmark(int row)
{
    QAbstractItemModel *m = Grid->model();
    if (!m || row < 0 || row >= m->rowCount())
        return;
    const QModelIndex i = m->index(row, std::max(0, Grid->currentIndex().column()));
    Grid->setCurrentIndex(i);
    Grid->scrollTo(i);
}

void THronResultForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (Tag != 1)
        FormActivate();
}

void THronResultForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F11) {
        // Printing follows the button: a form whose outputs are off prints nothing.
        if (BtnPrint->isEnabled())
            BtnPrintClick();
        return;
    }
    if (e->key() == Qt::Key_F12) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void THronResultForm::done(int r)
{
    FormClose();
    Tag = 0;
    QDialog::done(r);
}

THronProgress::THronProgress(const QString &caption, int max)
{
    if (!BarForm)
        return;
    BarForm->setWindowTitle(caption);
    BarForm->BarFld->setMaximum(std::max(1, max));
    BarForm->BarFld->setValue(0);
    BarForm->Show();
}

THronProgress::~THronProgress()
{
    if (BarForm)
        BarForm->close();
}

void THronProgress::SetMax(int max)
{
    if (BarForm)
        BarForm->BarFld->setMaximum(std::max(1, max));
}

void THronProgress::SetCaption(const QString &caption)
{
    if (BarForm)
        BarForm->setWindowTitle(caption);
}

void THronProgress::Step(int pos, int max)
{
    if (!BarForm)
        return;
    if (max == 0 && pos > 0 && BarForm->BarFld->maximum() <= 1) {
        // Rows counted while they are read, without a known end: a busy bar.
        if (BarForm->BarFld->maximum() != 0)
            BarForm->BarFld->setRange(0, 0);
    } else {
        if (max > 0 && BarForm->BarFld->maximum() != max)
            BarForm->BarFld->setRange(0, max);
        BarForm->BarFld->setValue(std::min(pos, BarForm->BarFld->maximum()));
    }
    if (!mPainted.isValid() || mPainted.elapsed() >= 200) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        mPainted.restart();
    }
}

QString WorkTableMessage(const QString &table, const QString &tail)
{
    return "В работната директория на потребителя не може да бъдесъздадена работната таблица " +
           table +
           ". Възможна причина: недостатъчно място на диска или забрана за създаване на "
           "файла. " +
           tail;
}

} // namespace mirt::chrono
