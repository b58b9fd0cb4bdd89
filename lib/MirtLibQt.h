// The program's side of MirtLib: QString in and out, Windows-1251 at the library boundary.
// Every call goes through the shared library's exports.
#pragma once

#include "MirtLib.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace mirt {

// One converter each way per thread, cleared before each use: opening a converter costs many
// times what a short text does, and statements convert a few texts per posting.
inline QStringEncoder &Cp1251Encoder()
{
    thread_local QStringEncoder enc("windows-1251");
    enc.resetState();
    return enc;
}

inline QStringDecoder &Cp1251Decoder()
{
    thread_local QStringDecoder dec("windows-1251");
    dec.resetState();
    return dec;
}

// A length-prefixed argument built from a QString (cut to 255 bytes, as the library takes).
class PStr
{
public:
    explicit PStr(const QString &s)
    {
        QByteArray b = Cp1251Encoder().encode(s);
        int n = b.size() < 255 ? int(b.size()) : 255;
        mBuf[0] = static_cast<unsigned char>(n);
        std::copy_n(b.constData(), n, reinterpret_cast<char *>(mBuf + 1));
    }
    operator MirtText() const { return mBuf; }

private:
    MirtStr mBuf{};
};

inline QString FromPStr(const unsigned char *r)
{
    return Cp1251Decoder().decode(QByteArrayView(reinterpret_cast<const char *>(r + 1), r[0]));
}

inline unsigned char Byte(QChar c)
{
    QByteArray b = Cp1251Encoder().encode(QString(c));
    return b.isEmpty() ? '?' : static_cast<unsigned char>(b[0]);
}

inline QChar Char(unsigned char b)
{
    QString s = Cp1251Decoder().decode(QByteArrayView(reinterpret_cast<const char *>(&b), 1));
    return s.isEmpty() ? QChar('?') : s[0];
}

#define MIRT_TEXT_RESULT(call)                                                                   \
    MirtStr r{};                                                                                 \
    call;                                                                                        \
    return FromPStr(r)

inline QChar UpCase(QChar c) { return Char(::UpCase(Byte(c))); }
inline bool IsUpcase(QChar c) { return ::IsUpcase(Byte(c)); }
inline QString UpCaseStr(const QString &s) { MIRT_TEXT_RESULT(::UpCaseStr(PStr(s), r)); }
inline QString RemoveSpace(const QString &s) { MIRT_TEXT_RESULT(::RemoveSpace(PStr(s), r)); }
inline QString RemoveChar(QChar c, const QString &s) { MIRT_TEXT_RESULT(::RemoveChar(Byte(c), PStr(s), r)); }
inline QString TruncStr(const QString &s, int n) { MIRT_TEXT_RESULT(::TruncStr(PStr(s), n, r)); }
inline QString FillToEnd(const QString &s, QChar c, int n) { MIRT_TEXT_RESULT(::FillToEnd(PStr(s), Byte(c), n, r)); }
inline QString PadCh(const QString &s, QChar c, int n) { MIRT_TEXT_RESULT(::PadCh(PStr(s), Byte(c), n, r)); }
inline QString Pad(const QString &s, int n) { MIRT_TEXT_RESULT(::Pad(PStr(s), n, r)); }
inline QString LeftPadCh(const QString &s, QChar c, int n) { MIRT_TEXT_RESULT(::LeftPadCh(PStr(s), Byte(c), n, r)); }
inline QString LeftPad(const QString &s, int n) { MIRT_TEXT_RESULT(::LeftPad(PStr(s), n, r)); }
inline QString ReplaceChr(const QString &s, QChar o, QChar n) { MIRT_TEXT_RESULT(::ReplaceChr(PStr(s), Byte(o), Byte(n), r)); }
inline QString ReplaceStr(const QString &s, const QString &sub, int pos, int maxLen)
{
    MIRT_TEXT_RESULT(::ReplaceStr(PStr(s), PStr(sub), pos, maxLen, r));
}
inline QString LTrim(const QString &s) { MIRT_TEXT_RESULT(::LTrim(PStr(s), r)); }
inline QString RTrim(const QString &s) { MIRT_TEXT_RESULT(::RTrim(PStr(s), r)); }
inline QString Trim(const QString &s) { MIRT_TEXT_RESULT(::Trim(PStr(s), r)); }
inline QString LeftStr(const QString &s, int n) { MIRT_TEXT_RESULT(::LeftStr(PStr(s), n, r)); }
inline QString RightStr(const QString &s, int n) { MIRT_TEXT_RESULT(::RightStr(PStr(s), n, r)); }
inline QString MidStr(const QString &s, int from, int to) { MIRT_TEXT_RESULT(::MidStr(PStr(s), from, to, r)); }
inline QString ConstStr(QChar c, int n) { MIRT_TEXT_RESULT(::ConstStr(Byte(c), n, r)); }

inline QString IntToStr(int32_t n) { MIRT_TEXT_RESULT(::IntToStr(n, r)); }
inline QString IntToStrF(int32_t n) { MIRT_TEXT_RESULT(::IntToStrF(n, r)); }
inline int32_t StrToInt(const QString &s) { return ::StrToInt(PStr(s)); }
inline double StrToReal(const QString &s) { return double(::StrToReal(PStr(s))); }
inline double RealRound(int decimals, double x) { return double(::RealRound(decimals, x)); }
inline QString RealToStr(int width, int decimals, bool showDecimals, double x)
{
    MIRT_TEXT_RESULT(::RealToStr(width, decimals, showDecimals, x, r));
}

inline QString MonthString(int index) { MIRT_TEXT_RESULT(::MonthString(index, r)); }
inline QString DateToANSI(const QString &s) { MIRT_TEXT_RESULT(::DateToANSI(PStr(s), r)); }
inline QString ANSIToDate(const QString &s) { MIRT_TEXT_RESULT(::ANSIToDate(PStr(s), r)); }
// DOS-code-page bytes of a text (as a QByteArray: they are not Windows-1251 any more).
inline QByteArray ConvToDOS(const QString &s)
{
    MirtStr r{};
    ::ConvToDOS(PStr(s), r);
    return QByteArray(reinterpret_cast<const char *>(r + 1), r[0]);
}

inline QString PrnTitle(int width, const QString &s, QChar fill) { MIRT_TEXT_RESULT(::PrnTitle(width, PStr(s), Byte(fill), r)); }
inline QString PrnStr(int width, const QString &s, QChar fill, QChar align)
{
    MIRT_TEXT_RESULT(::PrnStr(width, PStr(s), Byte(fill), Byte(align), r));
}
inline QString PrnInt(int width, int32_t v, int digits, QChar align) { MIRT_TEXT_RESULT(::PrnInt(width, v, digits, Byte(align), r)); }
inline QString PrnReal(int width, int width2, int decimals, QChar align, double x)
{
    MIRT_TEXT_RESULT(::PrnReal(width, width2, decimals, Byte(align), x, r));
}

inline QString DosMessage(int32_t code) { MIRT_TEXT_RESULT(::DosMessage(code, r)); }
inline bool Exist(const QString &f) { return ::Exist(PStr(f)); }
inline int32_t CopyFile(const QString &src, const QString &dst) { return ::CopyFile(PStr(src), PStr(dst)); }
inline void Remove(const QString &f) { ::Remove(PStr(f)); }
inline void Ren(const QString &o, const QString &n) { ::Ren(PStr(o), PStr(n)); }
inline int32_t MoveFile(const QString &src, const QString &dst) { return ::MoveFile(PStr(src), PStr(dst)); }

#undef MIRT_TEXT_RESULT

} // namespace mirt
