// The shared small forms of the whole program: the progress window TBarForm, the message
// window TMessForm (with its own gauge), the restructuring progress TOtcBarForm, the SQL text
// buffer TSQLForm and the start-up splash. BarForm and MessForm live for the whole run;
// TOtcBarForm and TSQLForm are created with the feature sets that use them.
//
//     BarForm->setWindowTitle("..."); BarForm->BarFld->setMaximum(n); BarForm->Show();
//     ... BarForm->BarFld->setValue(i); ...  BarForm->close();
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace mirt {

class TBarForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBarForm(QWidget *parent = nullptr);
    // Shown without modality and painted at once.
    void Show();
    void Refresh();

    QProgressBar *BarFld;
    QProgressBar *ProgressBar; // bottom gauge, hidden until a caller shows it
};

// The progress window of one long piece of work: BarForm shows the caption until the scope
// ends; Update moves its gauge (a no-op without BarForm). Fn() hands Update to an engine.
class BarProgress
{
public:
    explicit BarProgress(const QString &caption, int max = 100);
    ~BarProgress();
    BarProgress(const BarProgress &) = delete;
    BarProgress &operator=(const BarProgress &) = delete;
    void Update(int pos, int max);
    std::function<void(int pos, int max)> Fn()
    {
        return [this](int pos, int max) { Update(pos, max); };
    }
};

class TMessForm : public TBarForm
{
    Q_OBJECT
public:
    explicit TMessForm(QWidget *parent = nullptr);
    QLabel *MessLbl;

protected:
    bool event(QEvent *e) override;
};

class TOtcBarForm : public TBarForm
{
    Q_OBJECT
public:
    explicit TOtcBarForm(QWidget *parent = nullptr);
    QLabel *BarLbl;
};

// The SQL buffer of the statement selectors; the memo holds one clause per line.
class TSQLForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSQLForm(QWidget *parent = nullptr);
    int ShowModal() { return exec(); }
    void Clear();
    void Add(const QString &line);
    int Count() const;
    // An index past the last line reads as an empty line.
    QString Line(int index) const;
    QString Text() const;

    QPlainTextEdit *SQLMemo;
    QPushButton *ExecBtn;
    QPushButton *CancelBtn;
};

class TSplashForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
};

class TAboutUzaBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutUzaBox(QWidget *parent = nullptr);
    int ShowModal() { return exec(); }
};

// Creates and frees the run-long BarForm and MessForm.
void CreateBarForms(QWidget *parent = nullptr);
void FreeBarForms();

} // namespace mirt

extern mirt::TBarForm *BarForm;
extern mirt::TMessForm *MessForm;
extern mirt::TOtcBarForm *OtcBarForm;
extern mirt::TSQLForm *SQLForm;
