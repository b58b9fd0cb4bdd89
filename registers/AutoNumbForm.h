// TAutoNumbForm: the document numbering counters of the work table AUTONUMB, kept in step
// with the document types on activation; the user edits only the next numbers.
#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QTableView;
class QSqlTableModel;

namespace mirt::db {
class Database;
}

namespace mirt::autonumb {

class TAutoNumbForm : public QDialog
{
    Q_OBJECT
public:
    // work: the user's work database (MirtMain.db); db: the main database.
    TAutoNumbForm(mirt::db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    int ShowModal() { return exec(); }

    // Synchronises the counters and opens the table ordered by DocType; false (the user was
    // told) when the table could not be brought in step.
    bool FormActivate();

    QTableView *Grid;
    QSqlTableModel *Table;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    mirt::db::Database &mDb;
    QSqlDatabase mWork;
    bool mActivated = false;
};

} // namespace mirt::autonumb
