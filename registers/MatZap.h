// TMatForm: the stock register of the six kinds (nomenclatures 10 to 15), register editor
// and chooser, with the kind list, the holdings (F6) and the print of one kind.
#pragma once

#include "MatDb.h"
#include "RegForm.h"

class QComboBox;

extern int MatKind;          // 1..6, the kind shown (chooser protocol)
extern int MatSortMode;      // 2 name, anything else code
extern QString MatSearchText;

namespace mirt::reg {

class TMatForm : public THoldingsRegisterForm
{
    Q_OBJECT
public:
    explicit TMatForm(QWidget *parent = nullptr);

    QString GetCode() const { return currentValue("MAT_CODE").toString(); }
    QString GetName() const { return currentValue("MAT_NAME").toString(); }
    QString GetME() const { return currentValue("MAT_ME").toString(); }

    QComboBox *CBoxVid; // "Вид на материалния запас"
    // Kind list changed: another kind's rows and alignment; the same kind does nothing.
    void KindChange(const QString &kindName);
    QString MatSortField() const;
    bool Print(bool dos) override;
    void ShowHoldings() override;

    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;
    // The currency of the current row from the currency register (the column's button, F1).
    void ValButtonClick();

protected:
    void FormActivate() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    MatDb Db() const;
    void ApplyKind(int kind);
    void Reload();
    int mShownKind = 0;
};

} // namespace mirt::reg

extern mirt::reg::TMatForm *MatForm;
