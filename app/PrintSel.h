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

#include <functional>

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
    // The narrowest width that shows the whole caption in the title bar.
    void FitTitle();
    QPushButton *OkBtn;
    QPushButton *CancelBtn;

protected:
    void changeEvent(QEvent *e) override;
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

// Asks "Windows" or "DOS": the chosen item (TPrintSelForm::Windows or Dos); false when the user
// cancels, no item is chosen or the shell made no chooser.
bool AskPrintSel(int *item);
// The print dispatch of the printing forms: asks as AskPrintSel and runs the chosen output,
// `windows` (the layout's preview) or `dos` (the report file and PAGEVIEW); false: nothing ran.
bool PrintSelected(const std::function<void()> &windows, const std::function<void()> &dos);
// The same for the wide statements: `preview(landscape)` or `pageView(a3)`. `ready` runs after
// the choice and before the output (the work tables the output reads); false stops there.
bool PrintWideSelected(const std::function<void(bool landscape)> &preview,
                       const std::function<void(bool a3)> &pageView,
                       const std::function<bool()> &ready = {});
} // namespace mirt
