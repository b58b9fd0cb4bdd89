#include "Oper.h"
#include "CellTyping.h"
#include "Database.h"

#include "GridNavigator.h"
#include "Prompt.h"
#include "VatRegForm.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace mirt::vatregs {

namespace {

using lookup::Column;
using lookup::LookupModel;

const QStringList kOperFields = {"TOPER_VID", "TOPER_NAME", "OLD_VID"};
const QStringList kLineFields = {"TOPER_KEY", "STATIA",   "TIPSMET",    "SMETKA",    "ANAL1",
                                 "ANAL2",     "ANAL3",    "ANAL4",      "ANAL5",     "ANAL6",
                                 "OLD_STATIA", "OLD_TIPSMET", "OLD_SMETKA"};
constexpr int kAnalColumn = 3; // grid column of ANAL1

// The line grid's model: the analytic titles follow the line under the cursor, and the
// analytic cells beyond the account's levels cannot be edited.
class LineModelT : public LookupModel
{
public:
    using LookupModel::LookupModel;
    const OperAnalTitles *titles = nullptr;
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (titles && o == Qt::Horizontal && role == Qt::DisplayRole && section >= kAnalColumn &&
            section < kAnalColumn + 6)
            return titles->names[section - kAnalColumn];
        return LookupModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = LookupModel::flags(index);
        if (titles && index.column() >= kAnalColumn &&
            index.column() - kAnalColumn >= titles->levels)
            f &= ~Qt::ItemIsEditable;
        return f;
    }
};

OperRow OperFromRecord(const QVariantMap &rec)
{
    return {rec.value("TOPER_VID").toString(), rec.value("TOPER_NAME").toString()};
}

OperLine LineFromRecord(const QVariantMap &rec, bool old = false)
{
    OperLine l;
    l.operKey = rec.value("TOPER_KEY").toString();
    l.statia = rec.value(old ? "OLD_STATIA" : "STATIA").toInt();
    l.tipSmet = rec.value(old ? "OLD_TIPSMET" : "TIPSMET").toString();
    l.smetka = rec.value(old ? "OLD_SMETKA" : "SMETKA").toString();
    for (int i = 0; i < 6; ++i)
        l.anal[i] = rec.value(QStringLiteral("ANAL%1").arg(i + 1)).toString();
    return l;
}

QVariantList LineValues(const OperLine &l)
{
    QVariantList v{l.operKey, l.statia, l.tipSmet, l.smetka};
    for (const QString &a : l.anal)
        v << a;
    v << l.statia << l.tipSmet << l.smetka;
    return v;
}

QVariantMap LineRecord(const OperLine &l)
{
    QVariantMap m;
    const QVariantList v = LineValues(l);
    for (int i = 0; i < kLineFields.size(); ++i)
        m.insert(kLineFields[i], v[i]);
    m.insert("OLD_TIPSMET", QString()); // not stored yet
    return m;
}

QTableView *MakeGrid(QAbstractItemModel *model, QWidget *parent)
{
    auto *g = new QTableView(parent);
    g->setModel(model);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    widgets::SetEditTriggers(g, QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                       QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    return g;
}

bool Within(QWidget *w, QWidget *area)
{
    return w && (w == area || area->isAncestorOf(w));
}

} // namespace

TOperForm::TOperForm(db::Database &db, bool cfgAutoCont, QWidget *parent)
    : QDialog(parent), mDat(db), mCfg(cfgAutoCont)
{
    setWindowTitle(QStringLiteral("Схеми за автоматично контиране и приключване"));
    resize(1000, 640);
    OperModel = new LookupModel(this);
    OperModel->setColumns({{"TOPER_VID", QStringLiteral("Вид операция")},
                           {"TOPER_NAME", QStringLiteral("Наименование")}});
    OperModel->setRows(kOperFields, {});
    OperModel->setOrder({{"TOPER_VID"}, "TOPER_VID"});
    OperModel->setEditable(true);
    auto *lines = new LineModelT(this);
    lines->titles = &Titles;
    LineModel = lines;
    QList<Column> cols = {{"STATIA", QStringLiteral("Статия"), Qt::AlignRight | Qt::AlignVCenter,
                           false},
                          {"TIPSMET", QStringLiteral("Тип сметка")},
                          {"SMETKA", QStringLiteral("Сметка")}};
    for (int i = 1; i <= 6; ++i)
        cols << Column{QStringLiteral("ANAL%1").arg(i), QString()};
    LineModel->setColumns(cols);
    LineModel->setRows(kLineFields, {});
    LineModel->setOrder({{"TOPER_KEY", "STATIA", "TIPSMET", "SMETKA"}, "SMETKA"});
    LineModel->setEditable(true);
    for (LookupModel *m : {OperModel, LineModel})
        m->setCellCheck([this](const QString &f, QVariant &v) { return CheckCell(f, v); });

    GridOper = MakeGrid(OperModel, this);
    GridLines = MakeGrid(LineModel, this);
    GridOper->setColumnWidth(0, 140);
    GridLines->setItemDelegateForColumn(
        1, new PickListDelegate([](const QModelIndex &) { return QStringList{"Dt", "Kt"}; },
                                GridLines));
    GridLines->setItemDelegateForColumn(
        2, new PickListDelegate([this](const QModelIndex &) { return mDat.Accounts(); },
                                GridLines));

    BtnCopy = new QPushButton(QStringLiteral("&Копиране на схема"), this);
    BtnPaste = new QPushButton(QStringLiteral("&Вмъкване на схема"), this);
    BtnExit = new QPushButton(QStringLiteral("&Изход"), this);
    for (QPushButton *b : {BtnCopy, BtnPaste, BtnExit})
        b->setAutoDefault(false);
    OperPopup = new QMenu(this);
    ActCopy = OperPopup->addAction(QStringLiteral("&Копиране на схема"));
    ActPaste = OperPopup->addAction(QStringLiteral("&Вмъкване на схема"));
    ActDelLines = OperPopup->addAction(QStringLiteral("&Изтриване на контировки от схема"));
    GridOper->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(GridOper, 2);
    lay->addWidget(Navigator(false));
    lay->addWidget(GridLines, 3);
    lay->addWidget(Navigator(true));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BtnCopy);
    bottom->addWidget(BtnPaste);
    bottom->addStretch(1);
    bottom->addWidget(BtnExit);
    lay->addLayout(bottom);

    connect(BtnCopy, &QPushButton::clicked, this, &TOperForm::CopyClick);
    connect(ActCopy, &QAction::triggered, this, &TOperForm::CopyClick);
    connect(BtnPaste, &QPushButton::clicked, this, &TOperForm::PasteClick);
    connect(ActPaste, &QAction::triggered, this, &TOperForm::PasteClick);
    connect(ActDelLines, &QAction::triggered, this, &TOperForm::DeleteLinesClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(GridOper, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { OperPopup->popup(GridOper->viewport()->mapToGlobal(p)); });

    // Leaving an edited row writes it; another operation shows its lines.
    connect(GridOper->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                if (mBusy)
                    return;
                if (OperModel->editing() && prev.row() == OperModel->editRow() &&
                    cur.row() != prev.row())
                    QTimer::singleShot(0, this, [this] {
                        if (OperModel->editing())
                            PostOper();
                    });
                else
                    ReloadLines();
            });
    connect(GridLines->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                if (mBusy)
                    return;
                if (LineModel->editing() && prev.row() == LineModel->editRow() &&
                    cur.row() != prev.row())
                    QTimer::singleShot(0, this, [this] {
                        if (LineModel->editing())
                            PostLine();
                    });
                UpdateTitles();
            });
    connect(LineModel, &QAbstractItemModel::dataChanged, this, [this] {
        if (!mBusy)
            UpdateTitles();
    });
    GridLines->installEventFilter(this);
    GridOper->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TOperForm::FocusChanged);
}

TOperForm::~TOperForm()
{
    // The dialog's own destructor still lays out the grids: no titles or focus handling then.
    disconnect(qApp, nullptr, this, nullptr);
    static_cast<LineModelT *>(LineModel)->titles = nullptr;
}

QToolBar *TOperForm::Navigator(bool lines)
{
    widgets::NavigatorCommands c;
    c.add = [this, lines] { lines ? InsertLine() : InsertOper(); };
    c.remove = [this, lines] { lines ? DeleteLine() : DeleteOper(); };
    c.post = [this, lines] { lines ? PostLine() : PostOper(); };
    c.cancel = [this, lines] { (lines ? LineModel : OperModel)->cancelEdit(); };
    c.refresh = [this, lines] {
        if (lines) {
            if (PostLine())
                ReloadLines();
        } else if (PostOper()) {
            ReloadOpers(CurrentVid());
        }
    };
    return widgets::MakeNavigator(lines ? GridLines : GridOper, c, this);
}

void TOperForm::Message(int icon, const QString &text)
{
    prompt().message(PromptIcon(icon), windowTitle(), text);
}

bool TOperForm::Allowed()
{
    if (mCfg)
        return true;
    Message(int(PromptIcon::Error), reg::NoRightText());
    return false;
}

QString TOperForm::CurrentVid() const
{
    const int r = GridOper->currentIndex().row();
    return OperNormalizeVid(OperModel->value(r, "TOPER_VID").toString());
}

QStringList TOperForm::AnalTitleTexts() const
{
    QStringList out;
    for (const QString &n : Titles.names)
        out << n;
    return out;
}

void TOperForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!mActivated)
        FormActivate();
}

void TOperForm::FormActivate()
{
    mActivated = true;
    BtnPaste->setEnabled(false);
    ActPaste->setEnabled(false);
    Titles = {};
    ReloadOpers(QString());
}

void TOperForm::ReloadOpers(const QString &vid)
{
    QList<OperRow> rows;
    if (!mDat.LoadOpers(&rows))
        Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
    QList<QVariantList> values;
    for (const OperRow &r : rows)
        values << QVariantList{r.vid, r.name, r.vid};
    mBusy = true;
    OperModel->setRows(kOperFields, values);
    const int r = vid.isEmpty() ? 0 : OperModel->find("TOPER_VID", vid);
    if (OperModel->rowCount() > 0)
        GridOper->setCurrentIndex(OperModel->index(std::max(r, 0), 0));
    mBusy = false;
    ReloadLines();
}

void TOperForm::ReloadLines()
{
    QList<OperLine> lines;
    const QString vid = OperModel->editingNew() ? QString() : CurrentVid();
    if (!vid.isEmpty() && !mDat.LoadLines(vid, &lines))
        Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
    QList<QVariantList> values;
    for (const OperLine &l : lines)
        values << LineValues(l);
    mBusy = true;
    LineModel->setRows(kLineFields, values);
    if (LineModel->rowCount() > 0)
        GridLines->setCurrentIndex(LineModel->index(0, std::max(GridLines->currentIndex().column(), 1)));
    mBusy = false;
    UpdateTitles();
}

bool TOperForm::CheckCell(const QString &field, QVariant &value)
{
    const QString text = value.toString().trimmed();
    if (field == QLatin1String("TOPER_VID")) {
        value = OperNormalizeVid(text).left(10);
    } else if (field == QLatin1String("TOPER_NAME")) {
        value = text.left(40);
    } else if (field == QLatin1String("TIPSMET")) {
        if (text != QLatin1String("Dt") && text != QLatin1String("Kt")) {
            prompt().beep();
            return false;
        }
        value = text;
    } else if (field == QLatin1String("SMETKA")) {
        OperLine l;
        OperApplyAccount(&l, text.left(10));
        value = l.smetka;
        if (text.startsWith('@'))
            for (int i = 1; i <= 6; ++i)
                LineModel->setEditValue(QStringLiteral("ANAL%1").arg(i), QString());
    } else {
        value = text.left(20);
    }
    return true;
}

bool TOperForm::InsertOper()
{
    if (OperModel->editing() && !PostOper())
        return false;
    mBusy = true;
    const int r = OperModel->appendNew({{"TOPER_VID", QString()},
                                        {"TOPER_NAME", QString()},
                                        {"OLD_VID", QString()}});
    GridOper->setCurrentIndex(OperModel->index(r, 0));
    mBusy = false;
    ReloadLines();
    GridOper->setFocus();
    return r >= 0;
}

bool TOperForm::PostOper()
{
    if (!OperModel->editing())
        return true;
    QVariantMap rec = OperModel->editRecord();
    const OperRow row = OperFromRecord(rec);
    if (row.vid.isEmpty()) {
        Message(int(PromptIcon::Warning),
                QStringLiteral("Моля въведете вид и наименование на операцията"));
        return false;
    }
    if (!Allowed())
        return false;
    const QString old = rec.value("OLD_VID").toString();
    if (!mDat.SaveOper(old, row)) {
        Message(int(PromptIcon::Error), OperSaveErrorText(mDat.lastError()));
        return false;
    }
    rec.insert("OLD_VID", row.vid);
    mBusy = true;
    const int r = OperModel->commitEdit(rec);
    GridOper->setCurrentIndex(OperModel->index(r, 0));
    mBusy = false;
    ReloadLines();
    return true;
}

bool TOperForm::DeleteOper()
{
    if (OperModel->editingNew()) {
        OperModel->cancelEdit();
        ReloadLines();
        return true;
    }
    OperModel->cancelEdit();
    const int r = GridOper->currentIndex().row();
    if (r < 0 || r >= OperModel->rowCount())
        return false;
    const QString vid = OperModel->value(r, "TOPER_VID").toString();
    const QString name = OperModel->value(r, "TOPER_NAME").toString();
    if (!prompt().ask(PromptIcon::Warning, windowTitle(), OperDeleteQuestion1(vid, name), false) ||
        !prompt().ask(PromptIcon::Question, windowTitle(), OperDeleteQuestion2(name), false))
        return false;
    if (!Allowed())
        return false;
    if (!mDat.DeleteOper(vid)) {
        Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
        return false;
    }
    ReloadOpers(OperModel->value(r + 1, "TOPER_VID").toString());
    return true;
}

bool TOperForm::EnterLines()
{
    if (OperModel->editing() && !OperFromRecord(OperModel->editRecord()).vid.isEmpty() &&
        !PostOper())
        return false;
    const QString vid = OperModel->editing() ? QString() : CurrentVid();
    if (vid.isEmpty()) {
        Message(int(PromptIcon::Warning),
                QStringLiteral("Моля въведете вид и наименование на операцията"));
        GridOper->setFocus();
        return false;
    }
    mInLines = true;
    if (!mDat.FillOperSmet(vid))
        Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
    ReloadLines();
    // A scheme without lines, or whose first line has no account, starts at its account.
    QVariantMap first = LineModel->record(0);
    if (LineModel->rowCount() == 0 || first.value("SMETKA").toString().isEmpty()) {
        OperLine l = LineModel->rowCount() == 0 ? NextOperLine(vid, {}) : LineFromRecord(first);
        OperLine *old = nullptr;
        OperLine stored;
        if (LineModel->rowCount() > 0) {
            stored = LineFromRecord(first, true);
            old = &stored;
        }
        l.statia = 1;
        l.tipSmet = QStringLiteral("Dt");
        if (!Allowed())
            return true;
        if (!mDat.SaveLine(old, l)) {
            Message(int(PromptIcon::Error), OperLineSaveErrorText(mDat.lastError()));
            return true;
        }
        ReloadLines();
        mBusy = true;
        LineModel->beginEdit(0);
        GridLines->setCurrentIndex(LineModel->index(0, 2));
        mBusy = false;
        UpdateTitles();
    }
    return true;
}

void TOperForm::LeaveLines()
{
    mInLines = false;
    if (LineModel->editing() && !PostLine())
        LineModel->cancelEdit();
    const QString vid = CurrentVid();
    if (!mDat.RemoveEmptyLines())
        Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
    ReloadOpers(vid);
}

bool TOperForm::InsertLine()
{
    const QString vid = CurrentVid();
    if (vid.isEmpty() || OperModel->editing()) {
        Message(int(PromptIcon::Warning),
                QStringLiteral("Моля въведете вид и наименование на операцията"));
        return false;
    }
    if (LineModel->editing() && !PostLine())
        return false;
    QList<OperLine> lines;
    for (const QVariantMap &rec : BufferRecords(*LineModel, nullptr, -1))
        lines << LineFromRecord(rec);
    mBusy = true;
    const int r = LineModel->appendNew(LineRecord(NextOperLine(vid, lines)));
    GridLines->setCurrentIndex(LineModel->index(r, 2));
    mBusy = false;
    UpdateTitles();
    GridLines->setFocus();
    return r >= 0;
}

bool TOperForm::PostLine()
{
    if (!LineModel->editing())
        return true;
    if (!Allowed())
        return false;
    QVariantMap rec = LineModel->editRecord();
    const OperLine line = LineFromRecord(rec);
    const OperLine old = LineFromRecord(rec, true);
    const bool stored = !old.tipSmet.isEmpty();
    if (!mDat.SaveLine(stored ? &old : nullptr, line)) {
        Message(int(PromptIcon::Error), OperLineSaveErrorText(mDat.lastError()));
        return false;
    }
    rec.insert("OLD_STATIA", line.statia);
    rec.insert("OLD_TIPSMET", line.tipSmet);
    rec.insert("OLD_SMETKA", line.smetka);
    mBusy = true;
    const int col = std::max(GridLines->currentIndex().column(), 1);
    const int r = LineModel->commitEdit(rec);
    GridLines->setCurrentIndex(LineModel->index(r, col));
    mBusy = false;
    UpdateTitles();
    return true;
}

bool TOperForm::DeleteLine()
{
    if (LineModel->editingNew()) {
        LineModel->cancelEdit();
        return true;
    }
    LineModel->cancelEdit();
    const int r = GridLines->currentIndex().row();
    if (r < 0 || r >= LineModel->rowCount() || !Allowed())
        return false;
    if (!mDat.DeleteLine(LineFromRecord(LineModel->record(r), true))) {
        Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
        return false;
    }
    ReloadLines();
    return true;
}

void TOperForm::DeleteLinesClick()
{
    const QString vid = CurrentVid();
    if (vid.isEmpty() || !Allowed())
        return;
    LineModel->cancelEdit();
    if (!mDat.DeleteLines(vid))
        Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
    ReloadLines();
}

void TOperForm::CopyClick()
{
    if (OperModel->editing() && !OperFromRecord(OperModel->editRecord()).vid.isEmpty() &&
        !PostOper())
        return;
    CopySource = CurrentVid();
    BtnPaste->setEnabled(true);
    ActPaste->setEnabled(true);
}

void TOperForm::PasteClick()
{
    if (OperModel->editing() && !PostOper())
        return;
    const QString target = CurrentVid();
    if (target.isEmpty() || CopySource.isEmpty() || !Allowed())
        return;
    if (!mDat.PasteScheme(CopySource, target))
        Message(int(PromptIcon::Error), OperLineSaveErrorText(mDat.lastError()));
    ReloadLines();
}

void TOperForm::UpdateTitles()
{
    Titles = {};
    const QModelIndex cur = GridLines->currentIndex();
    const QString smetka = LineModel->value(cur.row(), "SMETKA").toString();
    if (cur.isValid() && !OperStructureAccount(smetka).isEmpty()) {
        Titles = mDat.AnalTitles(smetka);
        if (Titles.failed)
            Message(int(PromptIcon::Error), db::errorMessage(mDat.lastError()));
        else if (Titles.unknown)
            Message(int(PromptIcon::Error), QStringLiteral("Непозната сметка") + smetka);
    }
    emit LineModel->headerDataChanged(Qt::Horizontal, kAnalColumn, kAnalColumn + 5);
    // The cursor stays within the account's columns.
    const int last = Titles.levels > 0 ? kAnalColumn + Titles.levels - 1 : 2;
    if (cur.isValid() && cur.column() >= kAnalColumn && cur.column() > last) {
        mBusy = true;
        GridLines->setCurrentIndex(LineModel->index(cur.row(), last));
        mBusy = false;
    }
}

bool TOperForm::ChooseAnalClick(int level)
{
    if (level < 0 || level >= Titles.levels || !ChooseAnal)
        return false;
    const int nom = Titles.nomCodes[level];
    if (nom >= 9000 && nom <= 9999)
        return false; // these have no lookup
    QString code;
    if (!ChooseAnal(nom, Titles.names[level], &code))
        return false;
    const int row = GridLines->currentIndex().row();
    if (!LineModel->editing() && !LineModel->beginEdit(row))
        return false;
    LineModel->setEditValue(QStringLiteral("ANAL%1").arg(level + 1), code);
    return PostLine();
}

bool TOperForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == GridLines && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
        const int col = GridLines->currentIndex().column();
        if (col >= kAnalColumn) {
            ChooseAnalClick(col - kAnalColumn);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TOperForm::FocusChanged(QWidget *old, QWidget *now)
{
    // Only moves between this form's own widgets count (a message box is no leaving).
    if (!isVisible() || !Within(old, this) || !Within(now, this))
        return;
    if (Within(old, GridOper) && !Within(now, GridOper) && OperModel->editing() &&
        !OperFromRecord(OperModel->editRecord()).vid.isEmpty())
        PostOper();
    if (!Within(old, GridLines) && Within(now, GridLines) && !mInLines)
        QTimer::singleShot(0, this, [this] { EnterLines(); });
    else if (Within(old, GridLines) && !Within(now, GridLines) && mInLines)
        QTimer::singleShot(0, this, [this] { LeaveLines(); });
}

void TOperForm::done(int r)
{
    if (OperModel->editing() && !OperFromRecord(OperModel->editRecord()).vid.isEmpty())
        PostOper();
    OperModel->cancelEdit();
    LeaveLines();
    QDialog::done(r);
}

} // namespace mirt::vatregs
