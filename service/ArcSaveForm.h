// TArcSaveForm ("Архивиране на базата данни"): archives the main database into <name>.zip and the
// configuration into Config.zip; TArcLoadForm derives from it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace mirt::service {

class TArcListForm;

class TArcSaveForm : public QDialog
{
    Q_OBJECT
public:
    explicit TArcSaveForm(TArcListForm *list, QWidget *parent = nullptr);

    QLineEdit *ArcFile, *ArcDir, *DBDir;
    QLabel *ArcFileLbl, *ArcDirLbl, *DBDirLbl;
    QPushButton *ArcDirBtn, *ArcBtn, *ExitBtn;
    QProgressBar *ProgressBar;

    int ShowModal() { return exec(); }
    virtual void FormActivate();
    virtual void ArcBtnClick();
    void ExitBtnClick() { close(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // The progress bar follows the running ZIP work and the screen keeps painting.
    void ZipArcFileProgress(int percent);
    // A field's test failed: its message, the focus on it.
    void Refuse(QLineEdit *field, const QString &text);
    TArcListForm *mList;
    bool mActivated = false;
};

} // namespace mirt::service
