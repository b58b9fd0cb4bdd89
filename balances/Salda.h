// TSaldaForm (" Начални салда по сметките") and TNacOborForm ("Обороти по сметката за месеца"):
// the opening balances and the opening turnovers of one account, both on TOpeningForm.
#pragma once

#include "OpeningForm.h"

namespace mirt::bal {

class TSaldaForm : public TOpeningForm
{
    Q_OBJECT
public:
    TSaldaForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr)
        : TOpeningForm(db, work, OpeningMode::Saldo, parent)
    {
    }
};

class TNacOborForm : public TOpeningForm
{
    Q_OBJECT
public:
    TNacOborForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr)
        : TOpeningForm(db, work, OpeningMode::Oborot, parent)
    {
    }
};

} // namespace mirt::bal
