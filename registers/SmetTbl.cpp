#include "SmetTbl.h"

#include "ChartSession.h"
#include "Help.h"
#include "MirtLibQt.h"
#include "Prompt.h"

#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>

namespace mirt::reg {

namespace {

// Pick list of the kind and natural-units columns.
class WordDelegate : public QStyledItemDelegate
{
public:
    WordDelegate(QStringList words, QObject *parent) : QStyledItemDelegate(parent), mWords(std::move(words)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->addItems(mWords);
        return c;
    }
    void setEditorData(QWidget *e, const QModelIndex &i) const override
    {
        static_cast<QComboBox *>(e)->setCurrentText(i.data().toString());
    }
    void setModelData(QWidget *e, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        m->setData(i, static_cast<QComboBox *>(e)->currentText());
    }

private:
    QStringList mWords;
};

QStringList statusWords() { return {StatusWord(0), StatusWord(1), StatusWord(2)}; }
QStringList quantWords()
{
    QStringList w{QString()};
    for (int i = 1; i <= 7; ++i)
        w << QuantWord(i);
    return w;
}

QString levelField(int i) { return QStringLiteral("SDEF_ANAL%1").arg(i + 1); }
QString nameField(int i) { return QStringLiteral("ANALNAME%1").arg(i + 1); }

} // namespace

QMenu *TSmetTblForm::contextMenuFor(const QModelIndex &i)
{
    if (i.isValid() && model()->isEditable() && i.column() == 2)
        return StatusMenu;
    if (i.isValid() && model()->isEditable() && i.column() == 11)
        return QuantMenu;
    return LookupDialog::contextMenuFor(i);
}

int StatusFromWord(const QString &w)
{
    const QString t = w.trimmed();
    bool ok = false;
    int n = t.toInt(&ok);
    if (ok)
        return n >= 0 && n <= 2 ? n : -1;
    int i = int(statusWords().indexOf(t));
    return i;
}

int QuantFromWord(const QString &w)
{
    const QString t = w.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    int n = t.toInt(&ok);
    if (ok)
        return n >= 0 && n <= 7 ? n : -1;
    return int(quantWords().indexOf(t));
}

TSmetTblForm::TSmetTblForm(QWidget *parent) : LookupDialog(parent)
{
    setWindowTitle(QStringLiteral("С м е т к о п л а н"));
    ChartSession &s = ChartSess();
    mDm = std::make_unique<TSmetDM>(*s.db, s.SysTotalDec, s.WorkYear, s.CfgSmetPlan);
    mPlan = std::make_unique<TSmetPlanDat>(*mDm, *s.db);
    setColumnsFor();
    setOrders({{QStringLiteral("Сортиране по код"), {{"SDEF_SMETKA"}, "SDEF_SMETKA"}, 0, {}, {}}});
    setFilterButtons(QStringLiteral("Филтър"), QString());
    setWriter(this);
    setMode(Mode::Editor);
    grid()->setItemDelegateForColumn(2, new WordDelegate(statusWords(), this));
    grid()->setItemDelegateForColumn(11, new WordDelegate(quantWords(), this));
    // The kind and natural-units columns have their words in their own popup menu too.
    auto wordMenu = [this](const QStringList &words, int column) {
        auto *menu = new QMenu(this);
        for (const QString &w : words)
            connect(menu->addAction(w.isEmpty() ? QStringLiteral("Без натури") : w), &QAction::triggered, this,
                    [this, w, column] {
                        const int row = currentRow();
                        if (row >= 0)
                            model()->setData(model()->index(row, column), w);
                    });
        return menu;
    };
    StatusMenu = wordMenu(statusWords(), 2);
    QuantMenu = wordMenu(quantWords(), 11);
    // Accounts with sub-accounts on the info colour.
    const QBrush info = palette().brush(QPalette::ToolTipBase);
    model()->setRowRole([info](const lookup::LookupModel &m, int row, int role) -> QVariant {
        if (role == Qt::BackgroundRole && m.value(row, "SDEF_SUBSMETS").toInt() > 0)
            return info;
        return {};
    });
    EmptyBtn = new QPushButton(QStringLiteral("&Сметки без салда и обороти"), this);
    NamesBtn = new QPushButton(QStringLiteral("Аналитични нива по име"), this);
    LevelBtn = new QPushButton(QStringLiteral("..."), this);
    for (QPushButton *b : {EmptyBtn, NamesBtn, LevelBtn}) {
        b->setAutoDefault(false);
        navigator()->addWidget(b);
    }
    connect(EmptyBtn, &QPushButton::clicked, this, &TSmetTblForm::EmptyBtnClick);
    connect(NamesBtn, &QPushButton::clicked, this, &TSmetTblForm::NamesBtnClick);
    connect(LevelBtn, &QPushButton::clicked, this, &TSmetTblForm::ChooseLevel);
    resize(1000, 560);
    auto *hdr = grid()->horizontalHeader();
    hdr->setStretchLastSection(false);
    hdr->resizeSection(0, 90);
    hdr->resizeSection(1, 260);
    hdr->resizeSection(2, 80);
    for (int c = 3; c <= 10; ++c)
        hdr->resizeSection(c, 56);
    hdr->resizeSection(11, 110);
    setLoader([this](lookup::LookupModel &m, QString *err) {
        QList<SmetRow> rows;
        if (!mPlan->LoadChart(&rows, OnlyEmpty)) {
            *err = mPlan->lastError();
            return false;
        }
        QStringList fields{"SDEF_SMETKA", "SDEF_NAME", "STATUS_W", "SDEF_SUBSMETS", "SDEF_ANALS"};
        for (int i = 0; i < kMaxLevels; ++i)
            fields << levelField(i);
        fields << "QUANT_W";
        for (int i = 0; i < kMaxLevels; ++i)
            fields << nameField(i);
        QList<QVariantList> out;
        QHash<int, QString> names;
        for (const SmetRow &r : rows) {
            QVariantList v{r.smetka, r.name, StatusWord(r.status), r.subSmets, r.stru.anals};
            for (int i = 0; i < kMaxLevels; ++i)
                v << (i < r.stru.anals && r.stru.anal[i] > 0 ? QVariant(r.stru.anal[i]) : QVariant());
            v << QuantWord(r.stru.quant);
            for (int i = 0; i < kMaxLevels; ++i) {
                const int c = i < r.stru.anals ? r.stru.anal[i] : 0;
                if (c > 0 && !names.contains(c))
                    names.insert(c, mPlan->NomName(c));
                v << (c > 0 ? names.value(c) : QString());
            }
            out << v;
        }
        m.setRows(fields, out);
        return true;
    });
}

TSmetTblForm::~TSmetTblForm() = default;

void TSmetTblForm::setColumnsFor()
{
    QList<lookup::Column> cols{{"SDEF_SMETKA", QStringLiteral("Сметка")},
                               {"SDEF_NAME", QStringLiteral("Наименование")},
                               {"STATUS_W", QStringLiteral("Статус")},
                               {"SDEF_SUBSMETS", QStringLiteral("Подсметки"), Qt::AlignRight | Qt::AlignVCenter, false},
                               {"SDEF_ANALS", QStringLiteral("Нива"), Qt::AlignRight | Qt::AlignVCenter, false}};
    for (int i = 0; i < kMaxLevels; ++i)
        cols << lookup::Column{NamesShown ? nameField(i) : levelField(i),
                               QStringLiteral("Ниво %1").arg(i + 1),
                               NamesShown ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter,
                               !NamesShown};
    cols << lookup::Column{"QUANT_W", QStringLiteral("Натури")};
    model()->setColumns(cols);
}

void TSmetTblForm::EmptyBtnClick()
{
    if (!postEdit())
        return;
    OnlyEmpty = !OnlyEmpty;
    EmptyBtn->setText(OnlyEmpty ? QStringLiteral("&Показване на всички сметки")
                                : QStringLiteral("&Сметки без салда и обороти"));
    reload();
}

void TSmetTblForm::NamesBtnClick()
{
    if (!postEdit())
        return;
    NamesShown = !NamesShown;
    const int row = currentRow();
    setColumnsFor();
    setCurrentRow(std::max(0, row));
}

void TSmetTblForm::ChooseLevel()
{
    const int col = grid()->currentIndex().column();
    const int row = currentRow();
    if (NamesShown || col < 5 || col > 10 || row < 0)
        return;
    std::unique_ptr<THelpForm> own;
    THelpForm *h = HelpForm;
    if (!h) {
        own = std::make_unique<THelpForm>();
        h = own.get();
    }
    h->SortByCode = true;
    if (h->ShowModal() != QDialog::Accepted || h->GetCode() <= 0)
        return;
    model()->setData(model()->index(row, col), h->GetCode());
    if (model()->editing())
        model()->setEditValue(nameField(col - 5), h->GetName());
}

void TSmetTblForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        ChooseLevel();
        return;
    }
    LookupDialog::keyPressEvent(e);
}

bool TSmetTblForm::newRecord(QVariantMap *d)
{
    d->insert("STATUS_W", StatusWord(0));
    d->insert("QUANT_W", QString());
    d->insert("SDEF_SUBSMETS", 0);
    d->insert("SDEF_ANALS", 0);
    for (int i = 0; i < kMaxLevels; ++i)
        d->insert(levelField(i), QVariant());
    return true;
}

bool TSmetTblForm::checkCell(const QString &field, QVariant &value)
{
    const QString bad = QStringLiteral("Въведени са некоректни данни в полетата: Статус, Натури, Год.прикл. Записът на данните се пропуска");
    if (field == QLatin1String("STATUS_W")) {
        const int s = StatusFromWord(value.toString());
        if (s < 0) {
            prompt().message(PromptIcon::Warning, windowTitle(), bad);
            return false;
        }
        value = StatusWord(s);
    } else if (field == QLatin1String("QUANT_W")) {
        const int q = QuantFromWord(value.toString());
        if (q < 0) {
            prompt().message(PromptIcon::Warning, windowTitle(), bad);
            return false;
        }
        value = QuantWord(q);
    } else if (field.startsWith(QLatin1String("SDEF_ANAL")) && field != QLatin1String("SDEF_ANALS")) {
        const QString t = value.toString().trimmed();
        bool ok = t.isEmpty();
        const int c = ok ? 0 : t.toInt(&ok);
        if (!ok || c < 0 || c > 9999) {
            prompt().message(PromptIcon::Error, QStringLiteral(" ВНИМАНИЕ "),
                             QStringLiteral("Моля въведете код на номенклатира в диапазона от 1 до 9999!"));
            return false;
        }
        value = c > 0 ? QVariant(c) : QVariant(); // a level without a code shows empty
        {
            const int lvl = field.right(1).toInt() - 1;
            // The name follows the code (after the value itself enters the buffer).
            QMetaObject::invokeMethod(this, [this, lvl, c] {
                if (model()->editing())
                    model()->setEditValue(nameField(lvl), c > 0 ? mPlan->NomName(c) : QString());
            }, Qt::QueuedConnection);
        }
    } else if (field == QLatin1String("SDEF_SMETKA")) {
        value = mirt::RemoveSpace(value.toString());
    }
    return true;
}

bool TSmetTblForm::post(QVariantMap &rec, bool, QString *focusField, bool *)
{
    SmetRow row;
    row.smetka = mirt::RemoveSpace(rec.value("SDEF_SMETKA").toString());
    row.name = rec.value("SDEF_NAME").toString().trimmed();
    row.status = StatusFromWord(rec.value("STATUS_W").toString());
    Levels typed{};
    for (int i = 0; i < kMaxLevels; ++i)
        typed[i] = rec.value(levelField(i)).toInt();
    row.stru = CloseUpLevels(typed, QuantFromWord(rec.value("QUANT_W").toString()));
    bool show = true;
    const bool inName = model()->columns().value(grid()->currentIndex().column()).field == QLatin1String("SDEF_NAME");
    const QString refusal = CheckTableInput(row, inName, &show);
    if (!refusal.isEmpty()) {
        if (show)
            prompt().message(PromptIcon::Warning, windowTitle(), refusal);
        if (row.smetka.isEmpty())
            *focusField = "SDEF_SMETKA";
        else if (row.name.isEmpty())
            *focusField = "SDEF_NAME";
        return false;
    }
    const reg::LevelGrid names = mPlan->LevelsOf(row);
    QString err;
    const auto res = mPlan->SaveAccount(row, names, &err);
    if (res == TSmetPlanDat::SaveResult::Failed) {
        QString dbErr = err;
        dbErr.remove(QStringLiteral("Грешка: ")).remove(QStringLiteral(" при запис в сметкоплана."));
        prompt().message(PromptIcon::Error, windowTitle(),
                         QStringLiteral("ВНИМАНИЕ! Грешka ->> ") + mirt::UpCaseStr(dbErr)
                             + QStringLiteral(" <<- при запис в таблицата със сметкоплана!"));
    }
    if (res != TSmetPlanDat::SaveResult::Saved)
        return false;
    Changed = true;
    // The stored row (levels closed up, counts) goes back to the grid; the main account of a
    // sub-account changed too.
    SmetRow stored;
    mDm->ReadSmet(row.smetka, &stored);
    rec.insert("SDEF_SMETKA", stored.smetka);
    rec.insert("SDEF_ANALS", stored.stru.anals);
    rec.insert("SDEF_SUBSMETS", stored.subSmets);
    for (int i = 0; i < kMaxLevels; ++i) {
        rec.insert(levelField(i), i < stored.stru.anals ? QVariant(stored.stru.anal[i]) : QVariant());
        rec.insert(nameField(i), i < stored.stru.anals ? names[i].name : QString());
    }
    if (IsSubAccount(row.smetka))
        QMetaObject::invokeMethod(this, [this] { reload(); }, Qt::QueuedConnection);
    return true;
}

bool TSmetTblForm::remove(const QVariantMap &rec)
{
    const QString code = rec.value("SDEF_SMETKA").toString();
    auto v = mPlan->DeleteCheck(code);
    if (!v.allowed) {
        prompt().message(PromptIcon::Error, QStringLiteral(" ВНИМАНИЕ "), v.text);
        return false;
    }
    if (!prompt().ask(v.group ? PromptIcon::Warning : PromptIcon::Question, v.caption, v.text, v.group))
        return false;
    QString err;
    if (!mPlan->DeleteRun(code, v.group, &err)) {
        prompt().message(PromptIcon::Error, windowTitle(), err);
        return false;
    }
    Changed = true;
    if (v.group || IsSubAccount(code))
        QMetaObject::invokeMethod(this, [this] { reload(); }, Qt::QueuedConnection);
    return true;
}

void TSmetTblForm::done(int r)
{
    if (model()->editing() && model()->editModified()) {
        if (prompt().ask(PromptIcon::Question, windowTitle(),
                         QStringLiteral("Запазване на направените промени в сметкоплан ?"), false))
            postEdit();
        model()->cancelEdit();
    }
    LookupDialog::done(r);
}

} // namespace mirt::reg
