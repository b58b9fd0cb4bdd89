#include "DeklFile.h"

#include "DDSData.h"
#include "MirtLibQt.h"
#include "OutputFile.h"
#include "Prompt.h"

#include <QDir>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <climits>

namespace mirt::vat {

namespace {

QByteArray Cp1251(const QString &s)
{
    QStringEncoder enc("windows-1251");
    return enc.encode(s);
}

// The text as the file holds it, one character per byte.
QString FileText(const QString &s)
{
    QStringDecoder dec("windows-1251");
    return dec.decode(Cp1251(s));
}

// Builds a fixed-width line: each field padded to its width, or refused when wider.
class LineBuilder
{
public:
    LineBuilder(QString fileName, QString row) : mFile(std::move(fileName)), mRow(std::move(row)) {}
    void pad(const QString &label, const QString &value, int width)
    {
        put(label, value, width, false);
    }
    void leftPad(const QString &label, const QString &value, int width)
    {
        put(label, value, width, true);
    }
    void fixed(const QString &text) { mOut += text; }
    bool ok() const { return mOk; }
    QString line() const { return mOut; }
    QString error() const { return mError; }

private:
    void put(const QString &label, const QString &value, int width, bool left)
    {
        if (!mOk)
            return;
        const QString text = FileText(value);
        if (text.size() > width) {
            mOk = false;
            mError = QStringLiteral("ВНИМАНИЕ! Полето \"%1\"%2 не се побира в %3 знака: \"%4\".\n"
                                    "Записът на файл %5 се отказва.")
                         .arg(label, mRow, QString::number(width), value, mFile);
            return;
        }
        mOut += left ? text.rightJustified(width, ' ') : text.leftJustified(width, ' ');
    }

    QString mFile, mRow, mOut, mError;
    bool mOk = true;
};

qint64 Free(const QString &dir)
{
    if (DeklFreeBytes)
        return DeklFreeBytes(dir);
    QStorageInfo info(dir);
    return info.isValid() ? info.bytesAvailable() : -1;
}

QString Bytes(qint64 n) { return QString::number(std::max<qint64>(n, 0)); }

// Asks for room until at least `need` bytes are free; false when the user gives up.
bool WaitForRoom(const QString &dir, qint64 need, QString (*question)(qint64))
{
    for (qint64 free = Free(dir); free >= 0 && free < need; free = Free(dir)) {
        if (!prompt().ask(PromptIcon::Information, {}, question(free), false))
            return false;
    }
    return true;
}

QString DeklarRoomQuestion(qint64 free)
{
    return QStringLiteral("ВНИМАНИЕ! На поставената дискета няма достатъчно място за запис на файл "
                       "DEKLAR.TXT") +
        "\n" + QStringLiteral("Налично свободно пространство: ") + Bytes(free) + "." + "\n" +
        QStringLiteral("Моля, поставете друга дискета или запишете файла ") +
        QStringLiteral("на твърдия диск.") + QStringLiteral("Ще продължите ли ?");
}

QString ViesRoomQuestion(qint64 free)
{
    return QStringLiteral("ВНИМАНИЕ! На поставената дискета няма достатъчно място за копиране на "
                          "файл VIES.TXT") +
           "\n" + QStringLiteral("Налично свободно пространство: ") + Bytes(free) + "." + "\n" +
           QStringLiteral("Моля, поставете друга дискета или копирайте файла от твърдия диск.") +
           QStringLiteral("Ще продължите ли ?");
}

bool WriteAll(const QString &path, const QByteArray &data)
{
    return output::SaveWhole(path, data);
}

QString Amount(Money m) { return m.text(2); }

} // namespace

bool DeklarLine(const DeklShown &d, QString *line, QString *error)
{
    const DeklHeader &h = d.header;
    LineBuilder b(QStringLiteral("DEKLAR.TXT"), {});
    b.pad(QStringLiteral("ИН по ДДС"), h.D0001, 15);
    b.pad(QStringLiteral("Име"), h.D0002.left(50), 50);
    if (h.D0003.size() != 6) {
        *error = QStringLiteral("ВНИМАНИЕ! Полето \"Данъчен период\" не се побира в 6 знака: "
                                "\"%1\".\nЗаписът на файл DEKLAR.TXT се отказва.")
                     .arg(h.D0003);
        return false;
    }
    b.fixed(h.D0003);
    b.pad(QStringLiteral("Лице, подаващо данните"), h.D0004.left(50), 50);
    b.leftPad(QStringLiteral("00-05"), QString::number(d.prodDocs), 15);
    b.leftPad(QStringLiteral("00-06"), QString::number(d.pokDocs), 15);
    for (int cell : {1, 20, 11, 21, 12, 22, 23, 13, 24, 14, 15, 16, 17, 18, 19, 30, 31, 41, 32, 42,
                     43})
        b.leftPad(QStringLiteral("01-%1").arg(cell, 2, 10, QChar('0')), Amount(d.cells[cell]), 15);
    b.leftPad(QStringLiteral("01-33"), Amount(d.cells[33]), 4);
    for (int cell : {40, 50, 60, 70, 71, 80, 81, 82})
        b.leftPad(QStringLiteral("01-%1").arg(cell), Amount(d.cells[cell]), 15);
    if (!b.ok()) {
        *error = b.error();
        return false;
    }
    *line = b.line();
    return true;
}

bool DeklarBytes(const DeklShown &d, int formOut, QByteArray *bytes, QString *error)
{
    QString line;
    if (!DeklarLine(d, &line, error))
        return false;
    *bytes = formOut == 1 ? TDDSDat::WinToDOS(line) + ' ' : Cp1251(line);
    *bytes += "\r\n";
    return true;
}

bool ViesLines(const DeklHeader &h, const QList<ViesRow> &rows, QStringList *lines,
               QString *error)
{
    const QString file = QStringLiteral("VIES.TXT");
    const ViesTotals t = ViesCount(rows);
    QStringList out;
    auto finish = [&](const LineBuilder &b) {
        if (!b.ok()) {
            *error = b.error();
            return false;
        }
        out << b.line();
        return true;
    };
    {
        LineBuilder b(file, {});
        b.fixed(QStringLiteral("VHR") + h.D0003.mid(4, 2) + "/" + h.D0003.left(4));
        b.leftPad(QStringLiteral("Брой редове"), QString::number(t.rows), 5);
        if (!finish(b))
            return false;
    }
    {
        LineBuilder b(file, {});
        b.fixed(QStringLiteral("VDR"));
        b.pad(QStringLiteral("ЕГН/ЛНЧ на декларатора"), h.EGNLice, 15);
        b.pad(QStringLiteral("Име на декларатора"), h.ImeLice, 150);
        b.pad(QStringLiteral("Населено място на декларатора"), h.CityLice, 50);
        b.pad(QStringLiteral("Пощенски код на декларатора"), h.PKLice, 4);
        b.pad(QStringLiteral("Адрес на декларатора"), h.AdrLice, 150);
        b.fixed(h.Representative ? QStringLiteral("R") : QStringLiteral("A"));
        if (!finish(b))
            return false;
    }
    {
        LineBuilder b(file, {});
        b.fixed(QStringLiteral("VTR"));
        b.pad(QStringLiteral("ИН по ДДС"), h.D0001, 15);
        b.pad(QStringLiteral("Име на фирмата"), h.D0002, 150);
        b.pad(QStringLiteral("Адрес на фирмата"), h.City + "," + h.Address, 200);
        if (!finish(b))
            return false;
    }
    {
        LineBuilder b(file, {});
        b.fixed(QStringLiteral("TTR"));
        b.leftPad(QStringLiteral("Обща сума"), Amount(t.all), 12);
        b.leftPad(QStringLiteral("Сума на вътреобщностните доставки"), Amount(t.vod), 12);
        if (!finish(b))
            return false;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const ViesRow &r = rows[i];
        LineBuilder b(file, QStringLiteral(" на ред %1").arg(i + 1));
        b.fixed(QStringLiteral("VIR"));
        b.leftPad(QStringLiteral("No"), QString::number(i + 1), 5);
        b.pad(QStringLiteral("ИН по ДДС"), r.vin, 15);
        b.leftPad(QStringLiteral("Вътреобщ.доставки"), Amount(r.vod), 12);
        b.leftPad(QStringLiteral("Тристранни сделки"), Amount(r.triSdel), 12);
        b.leftPad(QStringLiteral("Услуги по чл.22-24"), Amount(r.uslugi), 12);
        b.pad(QStringLiteral("Дан.период"), r.danPeriod, 7);
        if (!finish(b))
            return false;
    }
    *lines = out;
    return true;
}

bool ViesDanPeriodValid(const QString &t)
{
    bool ok1 = false, ok2 = false;
    const int m = t.left(2).toInt(&ok1), y = t.mid(3).toInt(&ok2);
    return t.size() == 7 && t[2] == '/' && ok1 && ok2 && m >= 1 && m <= 12 && y > 2006;
}

ViesTotals ViesCount(const QList<ViesRow> &rows)
{
    ViesTotals t;
    for (const ViesRow &r : rows) {
        t.all += r.vod + r.triSdel + r.uslugi;
        t.vod += r.vod;
        ++t.rows;
    }
    return t;
}

bool SaveDeklarFile(const DeklShown &d, const QString &outDrive, int formOut)
{
    QByteArray data;
    QString error;
    if (!DeklarBytes(d, formOut, &data, &error)) {
        prompt().message(PromptIcon::Warning, {}, error);
        return false;
    }
    if (!WaitForRoom(outDrive, 6010, DeklarRoomQuestion))
        return false;
    const QString path = QDir(outDrive).filePath(QStringLiteral("DEKLAR.TXT"));
    if (!QDir(outDrive).exists() || !WriteAll(path, data)) {
        prompt().message(PromptIcon::Warning, {},
                         QStringLiteral("ВНИМАНИЕ! Неуспешен запис на файл DEKLAR.TXT. Вероятна "
                                        "причина: повреден диск или недостатъчно място на "
                                        "избраното устройство ") +
                             QStringLiteral("Наличното свободно пространство е ") +
                             Bytes(Free(outDrive)) + ". ");
        return false;
    }
    prompt().message(PromptIcon::Information, {},
                     QStringLiteral("Файл DEKLAR.TXT е записан на ") + outDrive);
    if (formOut == 0 && TDDSDat::ShowTextFile)
        TDDSDat::ShowTextFile(path);
    return true;
}

bool SaveViesFile(const DeklHeader &h, const QList<ViesRow> &rows, const QString &outDrive,
                  int formOut)
{
    QStringList lines;
    QString error;
    if (!ViesLines(h, rows, &lines, &error)) {
        prompt().message(PromptIcon::Warning, {}, error);
        return false;
    }
    QByteArray data;
    for (const QString &l : lines)
        data += Cp1251(l) + "\r\n";
    if (!WaitForRoom(outDrive, std::max<qint64>(680, data.size()), ViesRoomQuestion))
        return false;
    const QString path = QDir(outDrive).filePath(QStringLiteral("VIES.TXT"));
    while (!QDir(outDrive).exists() || !WriteAll(path, data)) {
        if (!prompt().ask(PromptIcon::Error, {},
                          QStringLiteral("ВНИМАНИЕ!") + "\n" +
                              QStringLiteral("Грешка при запис на файл VIES.TXT") + "\n" +
                              QStringLiteral("Възможни причини: повредена или запълнена дискета.") +
                              "\n" + QStringLiteral("Моля форматирайте дискетата или поставете друга.") +
                              "\n" +
                              QStringLiteral("Изберете \"Yes\" за продължение или \"No\" за отказ."),
                          false)) {
            prompt().message(PromptIcon::Information, {},
                             QStringLiteral("Неуспешен запис на файл VIES.TXT!"));
            return false;
        }
    }
    prompt().message(PromptIcon::Information, {}, QStringLiteral("Успешен запис на файл VIES.TXT!"));
    if (formOut == 0 && TDDSDat::ShowTextFile)
        TDDSDat::ShowTextFile(path);
    return true;
}

} // namespace mirt::vat
