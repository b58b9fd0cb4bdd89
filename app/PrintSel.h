// The print-choice dialogs every printing form asks before it prints: "Windows" or "DOS"
// (TPrintSelForm), and for the wide statements portrait, landscape, DOS A4 or DOS A3
// (TPrintExtForm). Both live for the whole run; their choice persists between uses.
//
//     if (PrintSelForm->ShowModal() == QDialog::Accepted) {
//         if (PrintSelForm->PrintGroup->ItemIndex() == 0) ...preview the layout...
//         else ...write DOSSPR.TXT and start PAGEVIEW...
//     }
#pragma once

#include <QDialog>
#include <QGroupBox>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace mirt {

// A framed group of radio buttons read by index, the first item being 0.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index); // out of range: no item chosen
    int Count() const;
    QAbstractButton *Button(int index) const;

signals:
    // The user chose item `index`.
    void Clicked(int index);

private:
    QButtonGroup *mButtons;
};

// The common frame of both choosers: the group, "&ДА (Enter)" and "Отказ (Esc)".
class TPrintChoiceForm : public QDialog
{
    Q_OBJECT
public:
    TPrintChoiceForm(const QStringList &items, QWidget *parent = nullptr);
    int ShowModal() { return exec(); }

    TRadioGroup *PrintGroup;
    QPushButton *OkBtn;
    QPushButton *CancelBtn;
};

class TPrintSelForm : public TPrintChoiceForm
{
    Q_OBJECT
public:
    enum { Windows = 0, Dos = 1 };
    explicit TPrintSelForm(QWidget *parent = nullptr);
};

class TPrintExtForm : public TPrintChoiceForm
{
    Q_OBJECT
public:
    enum { Portrait = 0, Landscape = 1, DosA4 = 2, DosA3 = 3 };
    explicit TPrintExtForm(QWidget *parent = nullptr);
};

} // namespace mirt

// The run-long instances; CreatePrintForms makes them (the shell calls it at start-up).
extern mirt::TPrintSelForm *PrintSelForm;
extern mirt::TPrintExtForm *PrintExtForm;

namespace mirt {
void CreatePrintForms(QWidget *parent = nullptr);
void FreePrintForms();
// Presets both choosers from SysPrint (0 Windows, 1 DOS): the plain one to that item, the
// wide one to the same kind ("Windows (портрет)" or "MS-DOS (А4)"). Creates them if needed.
void PresetPrintForms(int sysPrint);
} // namespace mirt
