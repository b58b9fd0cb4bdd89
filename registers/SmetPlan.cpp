#include "SmetPlan.h"
#include "Database.h"

#include "ChartSession.h"
#include "Help.h"
#include "Prompt.h"
#include "RadioKeys.h"
#include "RptSmet.h"
#include "SmetTbl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mirt::reg {

namespace {

QString nodeCode(const QTreeWidgetItem *it) { return it->text(0).section(QLatin1Char(' '), 0, 0); }

QButtonGroup *radioGroup(QWidget *parent, const QString &title, const QStringList &items,
                         QGroupBox **box)
{
    *box = new QGroupBox(title, parent);
    auto *g = new QButtonGroup(parent);
    auto *l = new QVBoxLayout(*box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], *box);
        g->addButton(b, i);
        l->addWidget(b);
    }
    g->button(0)->setChecked(true);
    widgets::ArrowsCheckRadios(g);
    return g;
}

} // namespace

TSmetForm::TSmetForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Сметкоплан"));
    SmetTree = new QTreeWidget(this);
    SmetTree->setHeaderHidden(true);
    SmetTree->setSortingEnabled(true);
    SmetTree->sortByColumn(0, Qt::AscendingOrder);
    SmetEdit = new QLineEdit(this);
    SmetEdit->setMaxLength(12);
    NameEdit = new QLineEdit(this);
    NameEdit->setMaxLength(60);
    QGroupBox *stBox, *qBox;
    StatusGroup = radioGroup(this, QString(),
                             {QStringLiteral(" смесена"), QStringLiteral(" активна"),
                              QStringLiteral(" пасивна")},
                             &stBox);
    QStringList q;
    for (int i = 0; i <= 7; ++i)
        q << QuantCaption(i);
    QuantGroup = radioGroup(this, QString(), q, &qBox);
    LevelGrid = new QTableWidget(kMaxLevels, 2, this);
    LevelGrid->setHorizontalHeaderLabels({QStringLiteral("Анал. сметка"), QStringLiteral("Наименование")});
    LevelGrid->horizontalHeader()->setStretchLastSection(true);
    LevelGrid->verticalHeader()->setDefaultSectionSize(LevelGrid->fontMetrics().height() + 8);
    LevelBtn = new QPushButton(QStringLiteral("..."), this);
    NewBtn = new QPushButton(QStringLiteral("&Нов"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Запис"), this);
    DelBtn = new QPushButton(QStringLiteral("&Триене"), this);
    PrintBtn = new QPushButton(QStringLiteral("&Печат"), this);
    TableBtn = new QPushButton(QStringLiteral("Т&аблична форма"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    for (QPushButton *b : {LevelBtn, NewBtn, SaveBtn, DelBtn, PrintBtn, TableBtn, ExitBtn})
        b->setAutoDefault(false);

    auto *right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("Сметка"), this), 0, 0);
    right->addWidget(SmetEdit, 0, 1);
    right->addWidget(new QLabel(QStringLiteral("Наименование"), this), 1, 0);
    right->addWidget(NameEdit, 1, 1, 1, 2);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(stBox);
    boxes->addWidget(qBox);
    right->addLayout(boxes, 2, 0, 1, 3);
    right->addWidget(LevelGrid, 3, 0, 1, 3);
    right->addWidget(LevelBtn, 4, 2, Qt::AlignRight);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {NewBtn, SaveBtn, DelBtn, PrintBtn, TableBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ExitBtn);
    auto *top = new QHBoxLayout;
    top->addWidget(SmetTree, 2);
    top->addLayout(right, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(buttons);
    resize(900, 560);

    connect(SmetTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *cur) {
        if (cur && !mFilling)
            ShowAccount(nodeCode(cur));
    });
    connect(SmetEdit, &QLineEdit::editingFinished, this, [this] {
        // Leaving the code for a command leaves the form to it ("&Запис" saves what was
        // typed), and the account shown is not read again over the user's edits.
        QWidget *to = QApplication::focusWidget();
        if (qobject_cast<QPushButton *>(to) && to->window() == this)
            return;
        const QString code = SmetEdit->text().trimmed();
        if (!mFilling && !code.isEmpty() && code != mShown)
            ShowAccount(code);
    });
    connect(LevelGrid, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (!mFilling && col == 0)
            LevelCodeEntered(row);
    });
    connect(LevelBtn, &QPushButton::clicked, this,
            [this] { ChooseLevel(std::max(0, LevelGrid->currentRow())); });
    connect(NewBtn, &QPushButton::clicked, this, &TSmetForm::NewBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TSmetForm::SaveBtnClick);
    connect(DelBtn, &QPushButton::clicked, this, &TSmetForm::DelBtnClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TSmetForm::PrintBtnClick);
    connect(TableBtn, &QPushButton::clicked, this, &TSmetForm::TableBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);

    ChartSession &s = ChartSess();
    mDm = std::make_unique<TSmetDM>(*s.db, s.SysTotalDec, s.WorkYear, s.CfgSmetPlan);
    mPlan = std::make_unique<TSmetPlanDat>(*mDm, *s.db);
    clearForm();
}

TSmetForm::~TSmetForm() = default;

void TSmetForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TSmetForm::FormActivate()
{
    if (Tag == 1)
        return;
    Tag = 1;
    LoadTree();
    if (SmetTree->topLevelItemCount() > 0)
        SmetTree->setCurrentItem(SmetTree->topLevelItem(0));
}

void TSmetForm::done(int r)
{
    // Typed changes of an account are not lost without a word, by any way out.
    if (!CurrentCode().isEmpty() && InputText() != mShownInput &&
        prompt().ask(PromptIcon::Question, QString(),
                     QStringLiteral("Промените по сметка ") + CurrentCode() +
                         QStringLiteral(" не са записани и ще бъдат загубени.\nЗапис на промените?"),
                     false) &&
        !SaveBtnClick())
        return;
    Tag = 0;
    QDialog::done(r);
}

QString TSmetForm::InputText() const
{
    const AccountInput in = Input();
    QStringList parts{in.smetka.trimmed(), in.name, QString::number(in.status),
                      QString::number(in.quant)};
    for (const auto &l : in.levels)
        parts << QString::number(l.code);
    return parts.join(QChar(0x1f));
}

void TSmetForm::LoadTree()
{
    mFilling = true;
    SmetTree->clear();
    QList<SmetRow> rows;
    if (!mPlan->LoadChart(&rows))
        prompt().message(PromptIcon::Error, QStringLiteral("МИРТ-УЗА грешка..."),
                         mirt::db::errorMessage(mPlan->lastError()));
    QTreeWidgetItem *main = nullptr;
    QString mainCode;
    for (const SmetRow &r : rows) {
        const QString text = r.smetka + QLatin1Char(' ') + r.name;
        if (main && r.smetka.startsWith(mainCode + QLatin1Char('/'))) {
            new QTreeWidgetItem(main, {text});
        } else {
            main = new QTreeWidgetItem(SmetTree, {text});
            mainCode = r.smetka;
        }
    }
    SmetTree->sortItems(0, Qt::AscendingOrder);
    mFilling = false;
}

QTreeWidgetItem *TSmetForm::findNode(const QString &smetka) const
{
    for (int i = 0; i < SmetTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *t = SmetTree->topLevelItem(i);
        if (nodeCode(t) == smetka)
            return t;
        for (int j = 0; j < t->childCount(); ++j)
            if (nodeCode(t->child(j)) == smetka)
                return t->child(j);
    }
    return nullptr;
}

void TSmetForm::clearForm()
{
    mFilling = true;
    mShown.clear();
    SmetEdit->clear();
    NameEdit->clear();
    StatusGroup->button(0)->setChecked(true);
    QuantGroup->button(0)->setChecked(true);
    for (int r = 0; r < kMaxLevels; ++r)
        for (int c = 0; c < 2; ++c)
            LevelGrid->setItem(r, c, new QTableWidgetItem(QString()));
    mFilling = false;
    mShownInput = InputText();
}

void TSmetForm::ShowAccount(const QString &smetka)
{
    SmetRow row;
    QString err;
    if (!mDm->ReadSmet(smetka, &row, &err)) {
        prompt().message(PromptIcon::Error, QStringLiteral("МИРТ-УЗА грешка..."), mirt::db::errorMessage(err));
        return;
    }
    clearForm();
    mFilling = true;
    SmetEdit->setText(smetka);
    mShown = smetka;
    if (row.exists()) {
        NameEdit->setText(row.name);
        if (auto *b = StatusGroup->button(row.status))
            b->setChecked(true);
        if (auto *b = QuantGroup->button(row.stru.quant))
            b->setChecked(true);
        const reg::LevelGrid g = mPlan->LevelsOf(row);
        for (int i = 0; i < row.stru.anals; ++i) {
            LevelGrid->item(i, 0)->setText(QString::number(g[i].code));
            LevelGrid->item(i, 1)->setText(g[i].name);
        }
    }
    mFilling = false;
    mShownInput = InputText();
}

QString TSmetForm::CurrentCode() const { return SmetEdit->text().remove(QLatin1Char(' ')); }

AccountInput TSmetForm::Input() const
{
    AccountInput in;
    in.smetka = SmetEdit->text();
    in.name = NameEdit->text();
    in.status = std::max(0, StatusGroup->checkedId());
    in.quant = std::max(0, QuantGroup->checkedId());
    for (int i = 0; i < kMaxLevels; ++i) {
        in.levels[i].code = LevelGrid->item(i, 0)->text().trimmed().toInt();
        in.levels[i].name = LevelGrid->item(i, 1)->text();
    }
    return in;
}

void TSmetForm::LevelCodeEntered(int row)
{
    QTableWidgetItem *c = LevelGrid->item(row, 0);
    QTableWidgetItem *n = LevelGrid->item(row, 1);
    if (!c || !n)
        return;
    const QString t = c->text().trimmed();
    mFilling = true;
    bool ok = false;
    const int code = t.toInt(&ok);
    if (!t.isEmpty() && (!ok || code > 9999)) {
        mFilling = false;
        prompt().message(PromptIcon::Error, QStringLiteral(" ВНИМАНИЕ "),
                         QStringLiteral("Моля въведете код на номенклатира в диапазона от 1 до 9999!"));
        mFilling = true;
        c->setText(QString());
        n->setText(QString());
    } else if (code <= 0) {
        n->setText(QString());
    } else {
        n->setText(mPlan->NomName(code));
    }
    mFilling = false;
}

void TSmetForm::ChooseLevel(int row)
{
    std::unique_ptr<THelpForm> own;
    THelpForm *h = HelpForm;
    if (!h) {
        own = std::make_unique<THelpForm>();
        h = own.get();
    }
    h->SortByCode = true;
    if (h->ShowModal() == QDialog::Accepted && h->GetCode() > 0) {
        mFilling = true;
        LevelGrid->item(row, 0)->setText(QString::number(h->GetCode()));
        LevelGrid->item(row, 1)->setText(h->GetName());
        mFilling = false;
    }
}

void TSmetForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1 && LevelGrid->hasFocus()) {
        ChooseLevel(std::max(0, LevelGrid->currentRow()));
        return;
    }
    QDialog::keyPressEvent(e);
}

void TSmetForm::NewBtnClick()
{
    clearForm();
    SmetEdit->setFocus();
}

bool TSmetForm::SaveBtnClick()
{
    const AccountInput in = Input();
    SmetRow row;
    const QString refusal = CheckTreeInput(in, &row);
    if (!refusal.isEmpty()) {
        prompt().message(PromptIcon::Warning, QStringLiteral(" ВНИМАНИЕ "), refusal);
        return false;
    }
    reg::LevelGrid names{};
    for (int i = 0, j = 0; i < kMaxLevels; ++i)
        if (in.levels[i].code > 0)
            names[j++] = in.levels[i];
    QString err;
    TSmetPlanDat::SaveResult res;
    {
        ProgressScope mess(QStringLiteral("Запис..."), QStringLiteral("Запис на промените в сметкоплана."), 0);
        res = mPlan->SaveAccount(row, names, &err);
    }
    if (res == TSmetPlanDat::SaveResult::Failed)
        prompt().message(PromptIcon::Error, QStringLiteral("МИРТ-УЗА грешка..."), err);
    if (res != TSmetPlanDat::SaveResult::Saved) {
        ShowAccount(row.smetka);
        return false;
    }
    LoadTree();
    if (IsSubAccount(row.smetka) && !findNode(MainAccount(row.smetka))) {
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Фатална грешка в структурата на сметкплана.В структурата на сметкоплана липсва основната сметка: ")
                             + MainAccount(row.smetka) + QLatin1Char('\r')
                             + QStringLiteral("Моля използвайте табличната форма на сметкплана и ")
                             + QStringLiteral("проверете неговата структура."));
        TableBtnClick();
        return true;
    }
    mFilling = true;
    if (QTreeWidgetItem *n = findNode(row.smetka))
        SmetTree->setCurrentItem(n);
    mFilling = false;
    ShowAccount(row.smetka);
    return true;
}

bool TSmetForm::DelBtnClick()
{
    const QString code = SmetEdit->text().remove(QLatin1Char(' '));
    if (code.isEmpty())
        return false;
    const auto v = mPlan->DeleteCheck(code);
    if (!v.allowed) {
        prompt().message(PromptIcon::Error, v.caption, v.text);
        return false;
    }
    if (!prompt().ask(v.group ? PromptIcon::Warning : PromptIcon::Question, v.caption, v.text, v.group))
        return false;
    QString err;
    if (!mPlan->DeleteRun(code, v.group, &err)) {
        prompt().message(PromptIcon::Error, QStringLiteral("МИРТ-УЗА грешка..."), err);
        return false;
    }
    mFilling = true;
    delete findNode(code);
    mFilling = false;
    clearForm();
    return true;
}

void TSmetForm::PrintBtnClick()
{
    QList<SmetRptRow> rows;
    if (!mPlan->PrintRows(&rows, ChartSess().workDb)) {
        prompt().message(PromptIcon::Error, QStringLiteral("МИРТ-УЗА грешка..."),
                         mirt::db::errorMessage(mPlan->lastError()));
        return;
    }
    TRptFormSmet rep;
    rep.SysName = ChartSess().SysName;
    rep.SetRows(rows);
    if (RunPreview)
        RunPreview(rep);
    else
        rep.Preview(this);
}

void TSmetForm::TableBtnClick()
{
    const QString keep = SmetEdit->text().trimmed();
    bool changed = false;
    if (RunTableEditor) {
        changed = RunTableEditor();
    } else {
        TSmetTblForm tbl(this);
        tbl.ShowModal();
        changed = tbl.Changed;
    }
    if (changed) {
        LoadTree();
        if (!keep.isEmpty())
            ShowAccount(keep);
    }
    mFilling = true;
    if (QTreeWidgetItem *n = findNode(keep))
        SmetTree->setCurrentItem(n);
    mFilling = false;
}

} // namespace mirt::reg
