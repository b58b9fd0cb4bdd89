#include "DDSStavDat.h"

#include "DataPacket.h"
#include "MirtLibQt.h"

#include <algorithm>
#include <cmath>

namespace mirt {

QString CheckDDSEUPrefix(const QString &text, QString *stored)
{
    bool ok = text.size() == 2;
    QString up;
    for (QChar c : text) {
        QChar u = UpCase(c);
        ok = ok && u >= QChar('A') && u <= QChar('Z');
        up += u;
    }
    if (!ok)
        return QStringLiteral("Невалиден код! Дължината трябва да бъде 2 символа и да съдържа "
                              "само латински букви");
    if (stored)
        *stored = up;
    return {};
}

QString CheckDDSEUStavka(const QString &text, double *value)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    if (!ok)
        v = QString(text.trimmed()).replace(',', '.').toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return QStringLiteral("Моля изпозлвайте цифрови данни!");
    if (value)
        *value = v;
    return {};
}

QString CheckDDSEURow(const DDSEURow &row)
{
    // A negative rate is as meaningless as none.
    if (row.strana.trimmed().isEmpty() || row.prefix.isEmpty() || !(row.stavka > 0))
        return QStringLiteral("Моля въведете всички данни!");
    return {};
}

QStringList CheckDDSEURows(const QList<DDSEURow> &rows)
{
    QStringList out;
    for (int i = 0; i < rows.size(); ++i) {
        const DDSEURow &r = rows[i];
        QString m = CheckDDSEURow(r);
        QString up;
        if (m.isEmpty())
            m = CheckDDSEUPrefix(r.prefix, &up);
        if (m.isEmpty() && r.strana.size() > 40)
            m = QStringLiteral("Името на страната е по-дълго от 40 знака.");
        if (!m.isEmpty())
            out << QStringLiteral("Ред %1 (%2): %3").arg(i + 1).arg(r.strana, m);
    }
    return out;
}

void SortDDSEU(QList<DDSEURow> *rows)
{
    std::stable_sort(rows->begin(), rows->end(), [](const DDSEURow &a, const DDSEURow &b) {
        return a.strana.compare(b.strana, Qt::CaseInsensitive) < 0;
    });
}

namespace {

datapacket::DataPacket Packet()
{
    using datapacket::FieldType;
    return datapacket::DataPacket("DDSEU", {{"Strana", FieldType::String, 40},
                                            {"Prefix", FieldType::String, 2},
                                            {"Stavka", FieldType::Float}});
}

} // namespace

bool SaveDDSEUFile(const QString &path, const QList<DDSEURow> &rows, QString *error)
{
    datapacket::DataPacket p = Packet();
    QList<DDSEURow> sorted = rows;
    SortDDSEU(&sorted);
    for (const DDSEURow &r : sorted)
        p.rows.append({r.strana, r.prefix, r.stavka});
    return datapacket::Save(path, p, error);
}

bool LoadDDSEUFile(const QString &path, QList<DDSEURow> *rows, QString *error)
{
    const datapacket::DataPacket expected = Packet();
    datapacket::DataPacket p;
    if (!datapacket::Load(path, &p, error, &expected))
        return false;
    QList<DDSEURow> in;
    for (const QVariantList &v : p.rows)
        in.append({v[0].toString(), v[1].toString(), v[2].toDouble()});
    QStringList bad = CheckDDSEURows(in);
    if (!bad.isEmpty()) {
        if (error)
            *error = QStringLiteral("Файлът %1 съдържа невалидни редове:\n").arg(path) +
                     bad.join('\n');
        return false;
    }
    for (DDSEURow &r : in)
        CheckDDSEUPrefix(r.prefix, &r.prefix);
    SortDDSEU(&in);
    *rows = in;
    return true;
}

QString DDSEUDeleteQuestion(const QString &strana)
{
    return QStringLiteral("Моял потвърдете, че желаете да изтриете ") + strana +
           QStringLiteral(" от списъка ?");
}

} // namespace mirt
