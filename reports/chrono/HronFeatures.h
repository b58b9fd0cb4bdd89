// The main window's "&Хронологични справки": the selector with its result forms, created,
// shown modally and freed as one set.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QWidget;

namespace mirt::db {
class Database;
}

namespace mirt::chrono {

class TSprHronForm;
class TSprHron1Form;
class TSprHron2Form;
class TSprHron3Form;
class TSprHron5Form;
class TSprHron4Form;
class TSprHron6Form;
class TSprHron7Form;

struct HronFormSet
{
    std::unique_ptr<TSprHronForm> selector;
    std::unique_ptr<TSprHron1Form> hron1;
    std::unique_ptr<TSprHron7Form> hron7;
    std::unique_ptr<TSprHron2Form> hron2;
    std::unique_ptr<TSprHron4Form> hron4;
    std::unique_ptr<TSprHron6Form> hron6;
    std::unique_ptr<TSprHron3Form> hron3;
    std::unique_ptr<TSprHron5Form> hron5;
    ~HronFormSet();
};

// Creates the set on `db`, the work database and its directory, and points the global form
// variables at it; they are cleared again when the set is freed. The forms have no Qt parent
// (the set is their one owner); the window the set opens over owns none of them.
std::unique_ptr<HronFormSet> CreateHronForms(db::Database &db, const QSqlDatabase &work,
                                             const QString &workDir, QWidget *over = nullptr);

void RegisterFeatures();

} // namespace mirt::chrono
