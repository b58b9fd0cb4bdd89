#include "FacIView.h"

#include "MainDat.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace mirt::docs {

TFacIViewForm::TFacIViewForm(db::Database &db, const QSqlDatabase &work, const FacParams &params,
                             QWidget *parent)
    : TFacForm(db, work, params, parent)
{
    setWindowTitle(QStringLiteral("Преглед на фактура"));
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setReadOnly(true);
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setEnabled(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing of issuing: no saving, copying, choosing, new lines or deletes.
    mIssuing = false;
    for (QWidget *w : std::initializer_list<QWidget *>{SaveBtn, CopyFacBtn, BtnKontr, BulstatBtn,
                                                       DanNomerBtn, Navigator}) {
        w->setEnabled(false);
        w->hide();
    }
    for (QAction *a : {FacDelItem, FacItemsDelItem}) {
        a->setEnabled(false);
        a->setVisible(false);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{this, Grid})
        w->setContextMenuPolicy(Qt::NoContextMenu);
    // The name-length counters serve typing only.
    for (QLabel *l : {CurrSizeLbl, MaxSizeLbl}) {
        l->setEnabled(false);
        l->hide();
    }
    SizesBox->hide();
    // Only printing and leaving remain: the print reads, it never saves.
    disconnect(PrintBitBtn, &QPushButton::clicked, this, nullptr);
    connect(PrintBitBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
}

void TFacIViewForm::Preset(const QString &docType, const QString &docNumb, const QString &docDate)
{
    KontrCode.clear();
    DocType = docType;
    DocNumb = docNumb;
    DocDate = docDate;
    TotalSum = 0;
    RowKey = 0;
    setWindowTitle(DocType + QStringLiteral(": ") + DocNumb + QStringLiteral("/") + DocDate);
    ApplyVisibility();
}

void TFacIViewForm::ApplyVisibility()
{
    const bool fakt = DocType == QStringLiteral("ФАКТУРА") || DocType == QStringLiteral("ДДС-ДФ");
    TitleLbl->setText(fakt ? QStringLiteral("ФАКТУРА") : QStringLiteral("ИЗВЕСТИЕ"));
    const bool vatInvoice = DocType == QStringLiteral("ДДС-ДФ");
    SetRowVisible(DanData, vatInvoice);
    SetRowVisible(OldFakt, !fakt);
    const bool reg = Doc().params().ddsReg;
    for (QWidget *w : std::initializer_list<QWidget *>{DanNomerFld, cbStrana, DDSStavka, NoDDSOsn})
        SetRowVisible(w, reg);
}

void TFacIViewForm::showEvent(QShowEvent *e)
{
    TFacForm::showEvent(e);
    // The inherited activation set the rows for issuing; the preview's rule holds.
    ApplyVisibility();
}

bool TFacIViewForm::PrintBitBtnClick()
{
    // The lines as stored decide the total, each line rounded to 2 decimals.
    SetTotal(Doc().SumLines().total);
    const FacFamily family = Doc().params().ddsReg ? FacFamily::Vat : FacFamily::Other;
    return PrintLayout(family, LogoPath(BaseDir, LogoUser));
}

} // namespace mirt::docs
