#include "HronFeatures.h"

#include "Features.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SprHron.h"
#include "SprHron1.h"
#include "SprHron2.h"
#include "SprHron3.h"
#include "SprHron4.h"
#include "SprHron5.h"
#include "SprHron6.h"
#include "SprHron7.h"


namespace mirt::chrono {

HronFormSet::~HronFormSet()
{
    if (SprHronForm == selector.get())
        SprHronForm = nullptr;
    if (SprHron1Form == hron1.get())
        SprHron1Form = nullptr;
    if (SprHron7Form == hron7.get())
        SprHron7Form = nullptr;
    if (SprHron2Form == hron2.get())
        SprHron2Form = nullptr;
    if (SprHron4Form == hron4.get())
        SprHron4Form = nullptr;
    if (SprHron6Form == hron6.get())
        SprHron6Form = nullptr;
    if (SprHron3Form == hron3.get())
        SprHron3Form = nullptr;
    if (SprHron5Form == hron5.get())
        SprHron5Form = nullptr;
}

std::unique_ptr<HronFormSet> CreateHronForms(db::Database &db, const QSqlDatabase &work,
                                             const QString &workDir, QWidget *)
{
    auto set = std::make_unique<HronFormSet>();
    set->selector = std::make_unique<TSprHronForm>(db, work, workDir);
    set->hron1 = std::make_unique<TSprHron1Form>(db, work, workDir);
    set->hron7 = std::make_unique<TSprHron7Form>(db, work, workDir);
    set->hron2 = std::make_unique<TSprHron2Form>(db, work, workDir);
    set->hron4 = std::make_unique<TSprHron4Form>(db, work, workDir);
    set->hron6 = std::make_unique<TSprHron6Form>(db, work, workDir);
    set->hron3 = std::make_unique<TSprHron3Form>(db, workDir);
    set->hron5 = std::make_unique<TSprHron5Form>(db, work, workDir);
    SprHronForm = set->selector.get();
    SprHron5Form = set->hron5.get();
    SprHron3Form = set->hron3.get();
    SprHron4Form = set->hron4.get();
    SprHron6Form = set->hron6.get();
    SprHron2Form = set->hron2.get();
    SprHron7Form = set->hron7.get();
    SprHron1Form = set->hron1.get();
    return set;
}

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprHron"), [] {
        std::unique_ptr<HronFormSet> set;
        {
            shell::BusyScope busy;
            set = CreateHronForms(MirtDat->MirtDBDir(), MirtDat->MirtDir, WorkDir);
        }
        SprHronForm->ShowModal();
    });
}

} // namespace mirt::chrono
