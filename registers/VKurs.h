// TVKursForm: the exchange-rate register (an editor only), with the XML export and import,
// the central bank's rate files and the print.
#pragma once

#include "RegForm.h"
#include "VKursDb.h"

#include <QDate>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mirt::reg {

class TVKursForm : public TRegisterForm
{
    Q_OBJECT
public:
    explicit TVKursForm(QWidget *parent = nullptr);

    // The caller that shows one date's rates sets the search column and the text.
    QString SearchField() const;
    void SetByCurrency(bool on);
    bool ByCurrency() const { return orderIndex() == 1; }

    // The rates of one date as another screen opens them: in date order with the date
    // ("dd.mm.yyyy") in the filter box and the filter on, modally, as the editor.
    int ShowForDate(const QString &date);
    // The filter box ("&Шаблон") and its begins-with filter button.
    QLineEdit *EditFilter = nullptr;
    QPushButton *BtnFilter = nullptr;

    bool Print(bool dos);
    // The file dialogs and questions of the buttons; the engine does the work.
    void ExportClick();
    void ImportClick();
    void BnbFileClick();
    // Choosing the row's currency from the currencies dialog (button or F1).
    void ChooseCurrency();

    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    VKursDb Db() const;
    QRadioButton *mByDate, *mByVal;
    QDate mLastSaved;
    QString mFilterDate; // set while ShowForDate shows the register
};

} // namespace mirt::reg

extern mirt::reg::TVKursForm *VKursForm;
