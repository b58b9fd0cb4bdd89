// TKontrForm: the contractors register (nomenclature 8), register editor and chooser, with
// the pre-filled new contractor a caller asks for through Tag 99.
#pragma once

#include "KontrDb.h"
#include "RegForm.h"

#include <memory>

// The chooser protocol's globals.
extern int KontrSortMode;        // 0 keep, 1 code, 2 identification number, 3 VAT number, 4 name
extern QString KontrSearchText;
extern QString KontrNewBulstat;
extern QString KontrNewDanNomer;

namespace mirt::reg {

class TKontrForm : public TRegisterForm
{
    Q_OBJECT
public:
    explicit TKontrForm(QWidget *parent = nullptr);

    QString GetCode() const { return currentValue("KONT_CODE").toString(); }
    QString GetName() const { return currentValue("KONT_NAME").toString(); }
    QString GetBulstat() const { return currentValue("KONT_BULSTAT").toString(); }
    QString GetDanNomer() const { return currentValue("KONT_DAN").toString(); }
    QString KontrSortField() const;

    // "&Печат": the layout ("Windows"), the DOS file, or the Excel sheet.
    enum class Output { Layout, Dos, Excel };
    bool Print(Output out);
    QList<Row> PrintRows();

    // LookupWriter
    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;

protected:
    void FormActivate() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void PrintClick();
    KontrDb Db() const;
    void ApplyOrder(int mode);
};

} // namespace mirt::reg

extern mirt::reg::TKontrForm *KontrForm;
