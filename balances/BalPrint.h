// What the print layouts of opening balances, settlements and revaluation share: the page head
// (company, title, date, page number) and the number masks of their cells.
#pragma once

#include "Report.h"

#include <QDate>

namespace mirt::bal {

class TBalLayout : public report::Report
{
public:
    QString SysName;
    QDate PrintDate = QDate::currentDate();
    report::Element *FirmaLbl = nullptr, *TitleLbl = nullptr, *DateLbl = nullptr;

protected:
    // The page header: the company left and "Стр. n" right on the first line (the date
    // between them when asked), the title centred under them, on two lines when it is too long
    // for one (a title with the account's name). A layout adds its further head lines below
    // HeadHeight() of the returned band and raises the band's height.
    report::Band &AddHead(const QString &title, bool withDate = false);
    qreal HeadHeight() const { return mHeadHeight; }
    void BeforePrint() override;

private:
    qreal mHeadHeight = 40;
};

// A number at `decimals` that prints nothing when it is zero ("###" cells).
QString BlankZeroMask(int decimals);
// A number at `decimals`, zero included ("0.00").
QString FixedMask(int decimals);

} // namespace mirt::bal
