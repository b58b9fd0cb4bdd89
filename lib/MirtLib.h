/* MirtLib: string, number, date, code-page, report-field, file and DOS-error helpers.
 *
 * Calling convention, the same for every export:
 *  - a text argument is a length-prefixed byte string: byte 0 holds the length (at most 255),
 *    the bytes that follow are Windows-1251 (or the DOS code page where a helper says so);
 *  - a text result is written into a caller-supplied buffer of 256 bytes passed as the last
 *    argument, in the same form; such functions return nothing;
 *  - characters, counts and 1-based positions are unsigned bytes, Booleans `bool`, integers
 *    32-bit, reals `long double`;
 *  - nothing is allocated across the boundary and nothing is kept between calls. */
#ifndef MIRTLIB_H
#define MIRTLIB_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char MirtStr[256];
typedef const unsigned char *MirtText;

/* Receives the failure text of Remove and Ren (NUL-terminated Windows-1251); NULL restores
 * the default, which writes it to standard error. */
typedef void (*MirtErrorReporter)(const char *message);
void SetErrorReporter(MirtErrorReporter reporter);

/* Text helpers */
unsigned char UpCase(unsigned char ch);
bool IsUpcase(unsigned char ch);
void UpCaseStr(MirtText s, unsigned char *result);
void RemoveSpace(MirtText s, unsigned char *result);
void RemoveChar(unsigned char ch, MirtText s, unsigned char *result);
void TruncStr(MirtText s, unsigned char n, unsigned char *result);
void FillToEnd(MirtText s, unsigned char ch, unsigned char n, unsigned char *result);
void PadCh(MirtText s, unsigned char ch, unsigned char n, unsigned char *result);
void Pad(MirtText s, unsigned char n, unsigned char *result);
void LeftPadCh(MirtText s, unsigned char ch, unsigned char n, unsigned char *result);
void LeftPad(MirtText s, unsigned char n, unsigned char *result);
void ReplaceChr(MirtText s, unsigned char oldCh, unsigned char newCh, unsigned char *result);
void ReplaceStr(MirtText s, MirtText sub, unsigned char pos, unsigned char maxLen,
                unsigned char *result);
void LTrim(MirtText s, unsigned char *result);
void RTrim(MirtText s, unsigned char *result);
void Trim(MirtText s, unsigned char *result);
void LeftStr(MirtText s, unsigned char n, unsigned char *result);
void RightStr(MirtText s, unsigned char n, unsigned char *result);
void MidStr(MirtText s, unsigned char from, unsigned char to, unsigned char *result);
void ConstStr(unsigned char ch, unsigned char n, unsigned char *result);

/* Numbers */
void IntToStr(int32_t n, unsigned char *result);
void IntToStrF(int32_t n, unsigned char *result);
int32_t StrToInt(MirtText s);
long double StrToReal(MirtText s);
long double RealRound(unsigned char decimals, long double x);
void RealToStr(unsigned char width, unsigned char decimals, bool showDecimals, long double x,
               unsigned char *result);

/* Dates and code pages */
void MonthString(unsigned char index, unsigned char *result);
void DateToANSI(MirtText s, unsigned char *result);
void ANSIToDate(MirtText s, unsigned char *result);
void ConvToDOS(MirtText s, unsigned char *result);
void ConvToWin(MirtText s, unsigned char *result);

/* Report fields */
void PrnTitle(unsigned char width, MirtText s, unsigned char fillCh, unsigned char *result);
void PrnStr(unsigned char width, MirtText s, unsigned char fillCh, unsigned char align,
            unsigned char *result);
void PrnInt(unsigned char width, int32_t value, unsigned char digits, unsigned char align,
            unsigned char *result);
void PrnReal(unsigned char width, unsigned char width2, unsigned char decimals,
             unsigned char align, long double x, unsigned char *result);

/* DOS error texts and files. CopyFile and MoveFile return 0, or the DOS error code of the
 * failure (a failed copy leaves no partial target; a failed move keeps its source). */
void DosMessage(int32_t code, unsigned char *result);
bool Exist(MirtText fileName);
int32_t CopyFile(MirtText src, MirtText dst);
void Remove(MirtText fileName);
void Ren(MirtText oldName, MirtText newName);
int32_t MoveFile(MirtText src, MirtText dst);

#ifdef __cplusplus
}
#endif

#endif
