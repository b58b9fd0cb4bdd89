// The text of a DOS report file for tests: its bytes moved back from the DOS code page to
// Windows-1251 and split into lines at CR LF.
#pragma once

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

namespace mirt::test {

inline QStringList DosLines(const QByteArray &bytes)
{
    QByteArray w = bytes;
    for (char &c : w)
        if (uchar(c) >= 0x80 && uchar(c) <= 0xBF)
            c = char(uchar(c) + 0x40);
    QStringDecoder dec("windows-1251");
    QStringList lines = QString(dec.decode(w)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace mirt::test
