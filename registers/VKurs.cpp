/*
 * Runs the exchange-rate grid: rows are read from VKURS with the currency's name and units joined
 * from VAL, typed cells pass checkCell, and a finished row goes through post to VKursDb::Save. The
 * buttons export, import and print through a VKursDb made for the call. Those actions first call
 * postEdit, so that the row being edited counts, and reload the grid once the work is done. The
 * sort order is the shared state: index 1 means by currency, and the search column, the radio
 * buttons and the print follow it. Db() dereferences the session's database, so a session must be
 * open before it is used.
 */
#include "VKurs.h"
#include "Database.h"
#include "RadioKeys.h"

#include "MirtLibQt.h"
#include "Prompt.h"
#include "RegPrint.h"
#include "RegSession.h"
#include "TableReport.h"
#include "ValDb.h"
#include "ValNom.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

mirt::reg::TVKursForm *VKursForm = nullptr;

namespace mirt::reg {

TVKursForm::TVKursForm(QWidget *parent) : TRegisterForm(parent)
{
    setWindowTitle(QStringLiteral("Валутни курсове"));
    setSearchLabel(QStringLiteral("&Шаблон"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    model()->setColumns({{"VALK_DATA", "Дата", Qt::AlignLeft | Qt::AlignVCenter, true, 0, QMetaType::QDate},
                         {"VALK_VAL", "Валута"},
                         {"VAL_NAME", "Наименование", Qt::AlignLeft | Qt::AlignVCenter, false},
                         {"VAL_ME", "Мярка", right, false},
                         {"VALK_BNBKURS", "Курс БНБ", right, true, 0, QMetaType::Double,
                          lookup::kRateDecimals}});
    // Without a session database the load stops here before the pointer is dereferenced, and error
    // keeps the value the caller gave it. A failed query fills error.
    setLoader([](lookup::LookupModel &m, QString *error) {
        if (!Session().db || !db::ensureRead(*Session().db))
            return false;
        QSqlQuery q = Session().db->query();
        // Name and units of the currency beside each rate; empty for an unknown one.
        if (!Session().db->exec(q, "SELECT VKURS.*, VAL_NAME, VAL_ME FROM VKURS LEFT JOIN VAL "
                                   "ON VAL_CODE = VALK_VAL")) {
            *error = Session().db->lastError();
            return false;
        }
        return m.load(q, error);
    });
    // The positions matter: ByCurrency() tests for index 1 and SetByCurrency() sets 0 or 1, so a
    // new order must not be put in front of these two.
    setOrders({{"По дата", {{"VALK_DATA", "VALK_VAL"}, "VALK_DATA"}, 0, {}, {}},
               {"По вид валута", {{"VALK_VAL", "VALK_DATA"}, "VALK_VAL"}, 1, {}, {}}});
    setOrderIndex(0);
    setMode(Mode::Editor);

    EditFilter = searchBox();
    EditFilter->setMinimumWidth(110); // a whole date beside the caption
    BtnFilter = filterButton(lookup::FilterMode::BeginsWith);

    auto *box = new QGroupBox(QStringLiteral("  Сортиране  "), this);
    auto *bl = new QHBoxLayout(box);
    mByDate = new QRadioButton(QStringLiteral("По дата"), box);
    mByVal = new QRadioButton(QStringLiteral("По вид валута"), box);
    bl->addWidget(mByDate);
    bl->addWidget(mByVal);
    mByDate->setChecked(true);
    InsertWidget(box, true);
    // One handler is enough for both buttons. They exclude each other, so choosing either one
    // toggles mByVal, with on true for the currency order and false for the date order.
    connect(mByVal, &QRadioButton::toggled, this, [this](bool on) { SetByCurrency(on); });

    connect(AddButton(QStringLiteral("&Печат")), &QPushButton::clicked, this,
            [this] { PrintByChoice([this](bool dos) { Print(dos); }); });
    connect(AddButton(QStringLiteral("&Експорт")), &QPushButton::clicked, this,
            &TVKursForm::ExportClick);
    connect(AddButton(QStringLiteral("&Импорт")), &QPushButton::clicked, this,
            &TVKursForm::ImportClick);
    connect(AddButton(QStringLiteral("&БНБ-курсове от файл")), &QPushButton::clicked, this,
            &TVKursForm::BnbFileClick);
    // The arrows check the radio button they move to.
    widgets::ArrowsCheckRadios(this);
}

// Made anew for each call, so it takes the database and the work year the session has at that
// moment.
VKursDb TVKursForm::Db() const
{
    return VKursDb(*Session().db, Session().WorkYear);
}

QString TVKursForm::SearchField() const
{
    return ByCurrency() ? QStringLiteral("VALK_VAL") : QStringLiteral("VALK_DATA");
}

void TVKursForm::SetByCurrency(bool on)
{
    // The open row is saved before the order changes under it.
    postEdit();
    setOrderIndex(on ? 1 : 0);
    // The blocker must last through both calls below. Qt does not let the checked button of an
    // exclusive pair be unchecked directly, so with on false it is mByDate's check that clears
    // mByVal. Unblocked, that toggled signal would call this method again.
    QSignalBlocker b(mByVal);
    mByVal->setChecked(on);
    mByDate->setChecked(!on);
}

// Tag 1 marks a form already set up, and further activations then return at once. Without a
// database Tag is left alone, so the next activation tries again.
void TVKursForm::FormActivate()
{
    if (Tag != 1)
        RefreshSession();
    if (Tag == 1 || !Session().db)
        return;
    // A new set-up forgets the last saved date, so the first new row starts without one.
    mLastSaved = QDate();
    SetByCurrency(false);
    lookup::LookupDialog::FormActivate();
    if (!mFilterDate.isEmpty()) {
        EditFilter->setText(mFilterDate);
        applyFilter(lookup::FilterMode::BeginsWith);
    }
    Tag = 1;
}

// Resetting Tag makes the next FormActivate do its whole set-up, which is where mFilterDate is
// read. The date is cleared only after the dialog returns, so that a later ordinary opening is not
// filtered.
int TVKursForm::ShowForDate(const QString &date)
{
    mFilterDate = date;
    Tag = 0;
    const int r = ShowAsEditor();
    mFilterDate.clear();
    return r;
}

void TVKursForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1 &&
        grid()->currentIndex().column() == model()->columnOf("VALK_VAL")) {
        ChooseCurrency();
        return;
    }
    TRegisterForm::keyPressEvent(e);
}

void TVKursForm::ChooseCurrency()
{
    if (!ValForm)
        return;
    if (ValForm->ShowModal() == QDialog::Accepted) {
        // Values can be set only in a row under edit, so one is opened first: a new row when none
        // is current, otherwise the current one.
        if (!model()->editing()) {
            if (currentRow() < 0)
                insertRow();
            else
                model()->beginEdit(currentRow());
        }
        model()->setEditValue("VALK_VAL", ValForm->GetCode());
        // Stays 0 when Rate finds no such currency, because Rate leaves its outputs alone on
        // failure. The units are not asked for here, since post fills them in.
        double bnb = 0;
        ValDb(*Session().db).Rate(ValForm->GetCode(), &bnb, nullptr);
        model()->setEditValue("VALK_BNBKURS", bnb);
        postEdit();
    }
}

// The date of the last saved row carries over, so several currencies of one day can be entered
// without typing the date again.
bool TVKursForm::newRecord(QVariantMap *defaults)
{
    *defaults = ToMap(VKursDb::NewRow(mLastSaved));
    return true;
}

// EditOriginal gives the key the row had before editing, so a changed date or currency still
// updates the same record. For a new row the empty map yields an invalid date, which Save takes as
// an insert.
bool TVKursForm::post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow)
{
    (void)focusField;
    const QVariantMap old = isNew ? QVariantMap() : EditOriginal();
    const Outcome o = Db().Save(ToRow(rec), old.value("VALK_DATA").toDate(),
                                old.value("VALK_VAL").toString());
    // The choice to drop the row is made by comparing message texts, so both strings must match
    // those in VKursDb::Save letter for letter. If only one side is reworded, cancelRow becomes
    // false for that error.
    if (!o.ok) {
        // Without a date or with an unknown currency the row's changes are dropped.
        *cancelRow = o.message == QLatin1String("Моля въведете датата.") ||
                     o.message == QLatin1String("Непознат вид валута.");
        Report(o);
        return false;
    }
    // VAL_ME comes from the join and is not stored in VKURS, so the units of a newly chosen
    // currency are put into the row here without a reload.
    double bnb = 0;
    int me = 0;
    ValDb v(*Session().db);
    if (v.Rate(rec.value("VALK_VAL").toString(), &bnb, &me))
        rec.insert("VAL_ME", me);
    mLastSaved = rec.value("VALK_DATA").toDate();
    return true;
}

bool TVKursForm::remove(const QVariantMap &rec)
{
    if (!AskDelete(rec.value("VALK_VAL").toString() + " " +
                   rec.value("VALK_DATA").toDate().toString("dd.MM.yyyy")))
        return false;
    // The conditions run in order and stop at the first failure, so a delete that failed is not
    // committed.
    db::WriteGuard g(Session().db->IBTrans());
    QSqlQuery q = Session().db->query();
    if (!g.ok() || !Session().db->exec(q, "DELETE FROM VKURS WHERE VALK_DATA = ? AND VALK_VAL = ?",
                                       {rec.value("VALK_DATA"), rec.value("VALK_VAL")}) ||
        !g.commit()) {
        prompt().message(PromptIcon::Error, windowTitle(),
                         db::errorMessage(Session().db->lastError()));
        return false;
    }
    return true;
}

// Turns the typed text into the value the column holds, or refuses it with a message. A date such
// as 31.02.2024 is refused because there is no such day.
bool TVKursForm::checkCell(const QString &field, QVariant &value)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("VALK_DATA")) {
        const QDate d = QDate::fromString(Trim(value.toString()), "dd.MM.yyyy");
        if (!d.isValid()) {
            prompt().message(PromptIcon::Error, windowTitle(),
                             QStringLiteral("Невалидна дата! Моля използвайте формат: дд.мм.гггг"));
            return false;
        }
        value = d;
    } else if (f == QLatin1String("VALK_BNBKURS") || f == QLatin1String("VALK_KURS")) {
        bool ok = false;
        const double v = Trim(value.toString()).replace(',', '.').toDouble(&ok);
        if (!ok) {
            prompt().message(PromptIcon::Error, windowTitle(), QStringLiteral("Невалидни данни!"));
            return false;
        }
        value = v;
    } else if (f == QLatin1String("VALK_VAL")) {
        // Save removes the spaces too, so the cell shows the code as it will be stored.
        value = RemoveSpace(value.toString());
    }
    return true;
}

void TVKursForm::ExportClick()
{
    // The export reads the table and not the grid, so an unsaved row would be missing from the
    // file.
    postEdit();
    const QString path = QFileDialog::getSaveFileName(
        this, QString(), Session().WorkDir + "/ValKurs.xml", QStringLiteral("XML  files (*.xml)"));
    if (path.isEmpty())
        return;
    QString msg;
    const bool ok = Db().ExportXml(path, &msg);
    prompt().message(ok ? PromptIcon::Information : PromptIcon::Error, windowTitle(), msg);
    reload();
}

void TVKursForm::ImportClick()
{
    postEdit();
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), Session().WorkDir + "/Valkurs.xml", QStringLiteral("XML  files (*.xml)"));
    if (path.isEmpty())
        return;
    QString msg;
    RateCounts counts;
    bool ok;
    {
        // The inner block ends the progress display before the result message appears.
        ProgressScope progress(windowTitle(), QString(), 0);
        ok = Db().ImportXml(path, &msg, [](int, int) { prompt().progressStep(); }, &counts);
    }
    // ImportXml also returns true when single rows failed, so the counts are needed to tell a
    // partial import (warning) from a complete one (information).
    prompt().message(!ok               ? PromptIcon::Error
                     : counts.failed > 0 ? PromptIcon::Warning
                                         : PromptIcon::Information,
                     windowTitle(), msg);
    reload();
}

void TVKursForm::BnbFileClick()
{
    postEdit();
    const QString help = QStringLiteral(
        "ВНИМАНИЕ\rС тази функция се зареждат данни за валутните курсове от външен файл..\r"
        "Допускат се два формата на входниа файл.\rI вариант:\r  1 поле - дата  във формат "
        "ДД.ММ.ГГГГ\r  2 поле - вид на валутата, съгласно използваната номенклатура\r         "
        "  валутите,които не са намерени в таблицата се пропускат\r  3 поле - валутен курс, ако е "
        "нула не се зарежда.\rII вариант - вида на валутата е зададен в името на файла:\r  1 поле "
        "- дата  във формат ДД.ММ.ГГГГ\r  2 поле - валутен курс, ако е нула не се зарежа.\r"
        "Желаете ли да продължите ?");
    if (!prompt().ask(PromptIcon::Question, windowTitle(), help, false))
        return;
    const QString path = QFileDialog::getOpenFileName(this, QString(), Session().WorkDir,
                                                      QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    const bool codeInName = prompt().ask(
        PromptIcon::Question, windowTitle(),
        QStringLiteral("Моля отговорете с натискането на съответния бутон:\rYes - кода на "
                       "валутата е включен в името на файла\rNo  - кода на валутата е зададен "
                       "като поле във файла."),
        false);
    // The semicolon is only the proposed answer. Cancelling the question or clearing the text ends
    // the action before the file is opened.
    QString sep = QStringLiteral(";");
    if (!prompt().input(QStringLiteral("Избор на разделител..."),
                        QStringLiteral("Моля въведете разделителя между полетата"), &sep) ||
        sep.isEmpty())
        return;
    QString msg;
    bool ok;
    {
        ProgressScope progress(windowTitle(), QString(), 0);
        // The question asked whether the code is in the file name, while the parameter says
        // whether it is a field of the lines, hence the negation.
        ok = Db().ImportRateFile(path, sep, !codeInName, &msg,
                                 [](int, int) { prompt().progressStep(); });
    }
    // Success says nothing, unless some lines were refused.
    if (!msg.isEmpty())
        prompt().message(ok ? PromptIcon::Warning : PromptIcon::Error, windowTitle(), msg);
    reload();
}

bool TVKursForm::Print(bool dos)
{
    postEdit();
    QString error;
    // The rows are read again from the database with the grid's order, filter text and filter
    // mode, so the print follows what the user has selected.
    const QList<Row> rows = Db().PrintRows(ByCurrency(), FilterText(), FilterModeChar(), &error);
    // Tested before the empty list, so that a failed read is not reported as a table without
    // rates.
    if (!error.isEmpty()) {
        prompt().message(PromptIcon::Error, windowTitle(), db::errorMessage(error));
        return false;
    }
    if (rows.isEmpty()) {
        prompt().message(PromptIcon::Information, windowTitle(),
                         QStringLiteral("Не са въведени валутни курсове"));
        return false;
    }
    // Both reports get only a raw pointer to this model, so m has to live until Preview or
    // PageView returns.
    auto m = RowsModel(rows, TRepVKursForm::ModelColumns());
    if (!dos) {
        TRepVKursForm rep;
        rep.SysName = Session().SysName;
        rep.SetModel(m.get());
        rep.Preview(this);
    } else {
        TTableReport t;
        t.titles = {QStringLiteral("СПРАВКА ЗА ВАЛУТНИТЕ КУРСОВЕ")};
        t.company = Session().SysName;
        t.model = m.get();
        using C = TOutColumn;
        t.columns = {{"ДАТА", 10, 0},          {"ВАЛУТА", 6, 1}, {"НАИМЕНОВАНИЕ", 40, 2},
                     {"МЯРКА", 6, 3, C::Number, 0}, {"КУРС НА БНБ", 16, 4, C::Number, 6}};
        t.PageView(Session().WorkDir);
    }
    reload();
    setCurrentRow(0);
    return true;
}

} // namespace mirt::reg
