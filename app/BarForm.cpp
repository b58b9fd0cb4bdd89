#include "BarForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

mirt::TBarForm *BarForm = nullptr;
mirt::TMessForm *MessForm = nullptr;
mirt::TOtcBarForm *OtcBarForm = nullptr;
mirt::TSQLForm *SQLForm = nullptr;

namespace mirt {

TBarForm::TBarForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(420);
    auto *lay = new QVBoxLayout(this);
    BarFld = new QProgressBar(this);
    BarFld->setObjectName("BarFld");
    BarFld->setRange(0, 100);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->hide();
    lay->addWidget(BarFld);
    lay->addStretch();
    lay->addWidget(ProgressBar);
}

void TBarForm::Show()
{
    show();
    raise();
    Refresh();
}

void TBarForm::Refresh()
{
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BarProgress::BarProgress(const QString &caption, int max)
{
    if (!BarForm)
        return;
    BarForm->setWindowTitle(caption);
    BarForm->BarFld->setRange(0, qMax(1, max));
    BarForm->BarFld->setValue(0);
    BarForm->Show();
}

BarProgress::~BarProgress()
{
    if (BarForm)
        BarForm->close();
}

void BarProgress::Update(int pos, int max)
{
    if (!BarForm)
        return;
    BarForm->BarFld->setRange(0, qMax(1, max));
    BarForm->BarFld->setValue(pos);
    // Painting every step would cost more than the step.
    if (pos == 0 || pos == max || pos % 50 == 0)
        BarForm->Refresh();
}

TMessForm::TMessForm(QWidget *parent) : TBarForm(parent)
{
    setWindowTitle(QStringLiteral("Съобщение"));
    BarFld->hide();
    BarFld->setEnabled(false);
    MessLbl = new QLabel(this);
    MessLbl->setObjectName("MessLbl");
    MessLbl->setAlignment(Qt::AlignCenter);
    MessLbl->setWordWrap(true);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, MessLbl);
}

bool TMessForm::event(QEvent *e)
{
    const bool r = TBarForm::event(e);
    if (e->type() == QEvent::WindowActivate)
        repaint();
    return r;
}

TOtcBarForm::TOtcBarForm(QWidget *parent) : TBarForm(parent)
{
    setWindowTitle(QStringLiteral("Изчисляване на показателите"));
    BarLbl = new QLabel(this);
    BarLbl->setObjectName("BarLbl");
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, BarLbl);
}

TSQLForm::TSQLForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("S Q L   Р е д а к т о р"));
    auto *lay = new QVBoxLayout(this);
    SQLMemo = new QPlainTextEdit(this);
    SQLMemo->setObjectName("SQLMemo");
    lay->addWidget(SQLMemo);
    auto *buttons = new QHBoxLayout;
    ExecBtn = new QPushButton(QStringLiteral("&Изпълни"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Отказ"), this);
    buttons->addStretch();
    buttons->addWidget(ExecBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons);
    connect(ExecBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 400);
}

void TSQLForm::Clear() { SQLMemo->clear(); }

void TSQLForm::Add(const QString &line)
{
    if (SQLMemo->document()->isEmpty())
        SQLMemo->setPlainText(line);
    else
        SQLMemo->appendPlainText(line);
}

int TSQLForm::Count() const
{
    return SQLMemo->document()->isEmpty() ? 0 : SQLMemo->document()->blockCount();
}

QString TSQLForm::Line(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return SQLMemo->document()->findBlockByNumber(index).text();
}

QString TSQLForm::Text() const { return SQLMemo->toPlainText(); }

TSplashForm::TSplashForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("МИРТ-УЗА 5.1"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *loading = new QLabel(QStringLiteral("Зареждане..."), this);
    loading->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    lay->addWidget(loading);
    resize(360, 160);
}

TAboutUzaBox::TAboutUzaBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Производител и версия"));
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("МИРТ-УЗА 5.1"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    auto *what = new QLabel(QStringLiteral("ИНТЕГРИРАНА СЧЕТОВОДНА СИСТЕМА"), this);
    what->setAlignment(Qt::AlignCenter);
    lay->addWidget(what);
    auto *version = new QLabel(QStringLiteral("Версия 5.1"), this);
    version->setAlignment(Qt::AlignCenter);
    lay->addWidget(version);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(ok, 0, Qt::AlignCenter);
}

void CreateBarForms(QWidget *parent)
{
    if (!BarForm)
        BarForm = new TBarForm(parent);
    if (!MessForm)
        MessForm = new TMessForm(parent);
}

void FreeBarForms()
{
    delete MessForm;
    MessForm = nullptr;
    delete BarForm;
    BarForm = nullptr;
}

} // namespace mirt
