#include "RateFile.h"

#include "MirtLibQt.h"

#include <QFileInfo>

#include <cmath>

namespace mirt::reg {

namespace {

QString StructureMessage(int line, bool codeInFile)
{
    QString text = QStringLiteral("Нарушена структура на запис: ") + QString::number(line) + "\r";
    if (codeInFile)
        text += QStringLiteral("1 поле - дата  във формат ДД.ММ.ГГГГ") + "\r" +
                QStringLiteral("2 поле - вид на валутата, съгласно използваната номенклатура") +
                "\r" +
                QStringLiteral("         валутите,които не са намерени в таблицата се пропускат") +
                "\r" + QStringLiteral("3 поле - валутен курс, ако е нула не се зарежда.");
    else
        text += QStringLiteral("1 поле - дата  във формат ДД.ММ.ГГГ") + "\r" +
                QStringLiteral("2 поле - валутен курс, ако е нула не се зарежда.");
    return text;
}

bool ReadRate(const QString &text, double *out)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    double v = text.toDouble(&ok); // C locale: "." only, the "," is already turned
    if (ok)
        *out = v;
    return ok;
}

} // namespace

QString RateProblem(const QDate &date, double rate, int workYear)
{
    if (!date.isValid() || date.year() < kFirstRateYear || date.year() > workYear + 1)
        return QStringLiteral("датата %1 е извън периода от %2 до %3 г.")
            .arg(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("?"))
            .arg(kFirstRateYear)
            .arg(workYear + 1);
    if (rate == 0)
        return {};
    if (!std::isfinite(rate) || rate < 0 || rate >= kMaxRate)
        return QStringLiteral("курсът %1 не е положително число под %2.")
            .arg(QString::number(rate, 'g', 16), QString::number(kMaxRate, 'f', 0));
    return {};
}

QString NormaliseRateDate(const QString &text)
{
    QStringList parts = text.split('.');
    if (parts.size() >= 2) {
        for (int i = 0; i < 2; ++i)
            if (parts[i].size() == 1)
                parts[i].prepend('0');
        return parts.join('.').left(10);
    }
    return text.left(10);
}

QString RateFileCurrency(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    const int dot = int(name.indexOf('.'));
    return UpCaseStr(dot < 0 ? name : name.left(dot));
}

RateFileResult ParseRateLines(const QStringList &lines, const QString &separator, bool codeInFile,
                              const QString &fileCode)
{
    RateFileResult r;
    if (separator.isEmpty()) {
        r.message = StructureMessage(1, codeInFile);
        r.badLine = 1;
        return r;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const int number = i + 1;
        auto fail = [&]() {
            r.ok = false;
            r.badLine = number;
            r.message = StructureMessage(number, codeInFile);
            r.lines.clear();
            return r;
        };
        int s1 = int(line.indexOf(separator));
        if (s1 < 0)
            return fail();
        RateLine out;
        out.lineNo = number;
        out.dateText = NormaliseRateDate(RemoveSpace(line.left(s1)));
        int restFrom = s1 + int(separator.size());
        if (codeInFile) {
            int s2 = int(line.indexOf(separator, restFrom));
            if (s2 < 0)
                return fail();
            out.code = RemoveSpace(line.mid(restFrom, s2 - restFrom));
            restFrom = s2 + int(separator.size());
        } else {
            out.code = fileCode;
        }
        out.rateText = RemoveSpace(line.mid(restFrom)).replace(',', '.');
        out.date = QDate::fromString(out.dateText, QStringLiteral("dd.MM.yyyy"));
        if (!out.date.isValid() || out.code.isEmpty() || !ReadRate(out.rateText, &out.rate))
            return fail();
        r.lines.append(out);
    }
    r.ok = true;
    return r;
}

} // namespace mirt::reg
