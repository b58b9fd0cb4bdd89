#include "OfficeAuto.h"

#include "OutputHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <optional>

int ExcelBook = 0;
int ExcelSheet = 0;
bool ExcelNewBook = true;
bool WordCopy = false;

namespace mirt {
namespace {

const QString ExcelFailText = QStringLiteral("Microsoft Excel не може да бъде стартиран.");

// The file is written; only no program could be opened on it.
void ShowWritten(const QString &path, const QString &kind)
{
    ShowMessage(MsgKind::Information, QStringLiteral("Справката е записана във файл:\n") + path +
                                          QStringLiteral("\nНяма програма за ") + kind +
                                          QStringLiteral(", с която файлът да бъде отворен."));
}

struct OfficeState
{
    std::unique_ptr<office::Workbook> book;
    QString lastSheet;
    std::optional<office::Worksheet> copied; // the range an Excel export kept for Word
};

OfficeState &State()
{
    static OfficeState s;
    return s;
}

QString FileStem(const QString &name)
{
    QString s = name;
    s.replace(QRegularExpression("[/\\\\:*?\"<>|\\x00-\\x1f]"), "_");
    s = s.trimmed();
    return s.isEmpty() ? QStringLiteral("Справка") : s;
}

} // namespace

QString UniqueExportPath(const QString &dir, const QString &stem, const QString &ext)
{
    QDir d(dir);
    QString path = d.filePath(stem + "." + ext);
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = d.filePath(QString("%1 (%2).%3").arg(stem).arg(i).arg(ext));
    return path;
}

office::Workbook &StartExcel(bool newBook)
{
    OfficeState &s = State();
    if (newBook || !s.book) {
        s.book = std::make_unique<office::Workbook>();
        ExcelBook = 1;
        ExcelSheet = 1;
    }
    return *s.book;
}

office::Workbook *ExcelApp() { return State().book.get(); }

office::Worksheet &ExportSheet(const QString &baseName)
{
    office::Workbook &book = ExcelApp() ? *ExcelApp() : StartExcel();
    if (ExcelSheet < 1)
        ExcelSheet = 1;
    const QString name = baseName + QString::number(ExcelSheet);
    office::Worksheet *sh = book.FindSheet(name);
    if (!sh)
        sh = &book.AddSheet(name);
    State().lastSheet = sh->Name();
    return *sh;
}

bool FinishExcel(const QString &workDir, QString *savedPath)
{
    OfficeState &s = State();
    office::Workbook *book = s.book.get();
    if (!book || book->SheetCount() == 0) {
        WordCopy = false;
        ShowMessage(MsgKind::Information, ExcelFailText);
        return false;
    }
    office::Worksheet *sheet = book->FindSheet(s.lastSheet);
    if (!sheet)
        sheet = &book->Sheet(book->SheetCount());
    if (WordCopy)
        s.copied = *sheet;
    const QString path = UniqueExportPath(workDir, FileStem(sheet->Name()), "xlsx");
    QString error;
    const bool saved = book->Save(path, &error);
    ++ExcelSheet;
    WordCopy = false;
    if (!saved) {
        ShowMessage(MsgKind::Information, ExcelFailText + "\n" + error);
        return false;
    }
    if (savedPath)
        *savedPath = path;
    if (!OpenDocument(path))
        ShowWritten(path, QStringLiteral("електронни таблици"));
    return true;
}

bool ExportToWord(const QString &workDir, const std::function<bool()> &excelExport,
                  const QString &failText, QString *savedPath)
{
    OfficeState &s = State();
    s.copied.reset();
    WordCopy = true;
    // A failed Excel export has told the user already; Word still gets what was kept.
    if (excelExport)
        excelExport();
    WordCopy = false;
    if (!s.copied) {
        ShowMessage(MsgKind::Information, failText);
        return false;
    }
    const office::Worksheet &sheet = *s.copied;
    office::Document doc;
    office::Range used = sheet.UsedRange();
    double width = 0;
    for (int c = used.col1; c <= used.col2; ++c)
        width += sheet.ColumnWidth(c) > 0 ? sheet.ColumnWidth(c) : 8.43;
    doc.SetLandscape(width > 95);
    doc.AddTable(sheet, used);
    const QString path = UniqueExportPath(workDir, FileStem(sheet.Name()), "docx");
    QString error;
    if (!doc.Save(path, &error)) {
        ShowMessage(MsgKind::Information, failText + "\n" + error);
        return false;
    }
    if (savedPath)
        *savedPath = path;
    if (!OpenDocument(path))
        ShowWritten(path, QStringLiteral("текстови документи"));
    return true;
}

} // namespace mirt

void ResetOfficeExport()
{
    ExcelSheet = 0;
    ExcelNewBook = true;
    WordCopy = false;
}
