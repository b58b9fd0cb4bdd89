// The print layouts of the VAT return: TRepDeklMesForm, the monthly return with one numbered
// box per cell, and TRepVIESForm, the VIES declaration with one line per partner.
#pragma once

#include "DeklFile.h"
#include "Report.h"

#include <QDate>
#include <QMap>
#include <QStandardItemModel>

namespace mirt::vat {

class TRepDeklMesForm : public report::Report
{
public:
    TRepDeklMesForm();
    // The labels from the shown return (the form fills them, the layout has no logic).
    void Fill(const DeklShown &d, bool dds166, const QDate &date);

    QMap<int, report::Element *> Kol; // Kol01 .. Kol82
    report::Element *PeriodLbl = nullptr, *NameLbl = nullptr, *CityLbl = nullptr,
                    *AddressLbl = nullptr, *InDDSLbl = nullptr, *EIKLbl = nullptr,
                    *DeclareLbl = nullptr, *MarkLbl = nullptr, *DateLbl = nullptr,
                    *DluznostLbl = nullptr;

private:
    QStandardItemModel mEmpty;
};

class TRepVIESForm : public report::Report
{
public:
    TRepVIESForm();
    void Fill(const DeklHeader &h, const QList<ViesRow> &rows, const QDate &date);

    report::Element *PeriodLbl = nullptr, *InDDSLbl = nullptr, *NameLbl = nullptr,
                    *AddressLbl = nullptr, *ImeLbl = nullptr, *EGNLbl = nullptr,
                    *AdrLiceLbl = nullptr, *CityLiceLbl = nullptr, *PKLbl = nullptr,
                    *MarkR = nullptr, *MarkA = nullptr, *DateLbl = nullptr;
    QStandardItemModel cdsVIESRep; // No, VIN, VOD, TriSdel, Uslugi, DanPeriod
};

} // namespace mirt::vat
