#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <concepts>

// Display formats written as the original's format patterns, the same text whatever the locale:
// comma thousands separator, point decimal separator, Spanish month names in lower case.
//
// Number patterns (a pattern holding "0" or "#"):
//   "0"  a digit, or 0 when there is none;  "#"  a digit, or nothing;  "."  the decimal point (always
//   written when in the pattern, so 0 in "#,###.##" is ".");  ","  between digit placeholders:
//   thousands grouping; right before the point or at the end of the digits: divide by 1000;  "%"
//   multiplies by 100 and is written;  "\x" and "text" are written as they stand; any other
//   character is written as it stands.  Up to three sections "positive;negative;zero" (a negative
//   section is written without its own minus sign).  Rounding is half away from zero at the last
//   shown decimal (2.345 in "0.00" is "2.35"); a negative number gets a leading "-" unless it rounds
//   to zero.  In use: "##,##0.00", "##,##0.0000", "#,##0", "#,##0.00", "#,##0.0000", "##,##0",
//   "#,###", "#,###.##", "#,###.####", "#,###.########", "0", "0.00", "0.0000", "0%", "0.00%",
//   "0.0000%", "#.##%", "####", "##00", "######".
// Date patterns (any other pattern holding date letters; letters in either case):
//   d dd ddd dddd  day, two-digit day, weekday "dom".."sáb", weekday in full;
//   m mm  month, two-digit month, or minutes when they follow an hour or come before seconds;
//   mmm mmmm  "ene".."dic", month in full;  n nn  minutes;  yy yyyy  year;  y  day of the year;
//   h hh  hour (12-hour when the pattern has AM/PM);  s ss  seconds;  w  weekday number (Sunday 1);
//   ww  week of the year;  q  quarter;  AMPM and AM/PM "AM"/"PM", am/pm "am"/"pm", A/P, a/p;
//   ":" "/" "-" blanks and other characters as they stand; c  the general date.
//   Seconds are rounded to the nearest whole second.  In use: "dd-MMM-yyyy", "dd-mmm-yyyy",
//   "d-mmm-yyyy", "dd-MMM-yyyy HH:MM:SS AMPM", "dd-MMM-yyyy  hh:mm:ss AMPM", "dd-MMM-yyyy h:mm AM/PM",
//   "dd-MMM-yyyy   HH:MM:SS", "hh:mm:ss AMPM", "HH:MM", "dd-mm-yyyy", "dd/mm/yyyy", "yyyy-MM-dd",
//   "YYMMDDHHMMSS".
// Named formats: "General Number", "Fixed", "Standard", "Percent", "General Date", "Long Date",
// "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time".
// An empty pattern gives the plain number (up to 15 significant digits) or the general date
// ("dd/mm/yyyy hh:mm:ss AMPM", the time only when it is not midnight).
// A number given a date pattern is read as a day count from 1899-12-30 (fraction = time of day), a
// date given a number pattern as that count. A text is formatted as the number it reads as (thousands
// commas allowed), else as the date it reads as (ISO, dd/mm/yyyy, dd-mm-yyyy, or "dd-mmm-yyyy" with
// the Spanish month and an optional time), else returned unchanged. A Null value gives "".
QString Format(double valor, const QString& patron = {});
QString Format(qint64 valor, const QString& patron = {});
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, qint64>)
QString Format(T valor, const QString& patron = {})
{
    return Format(qint64(valor), patron);
}
QString Format(const QDateTime& valor, const QString& patron = {});
QString Format(const QDate& valor, const QString& patron = {});
QString Format(const QTime& valor, const QString& patron = {});
QString Format(const QString& texto, const QString& patron = {});
inline QString Format(const char* texto, const QString& patron = {}) { return Format(QString::fromUtf8(texto), patron); }
QString Format(const QVariant& valor, const QString& patron = {});

// A figure as a box with a number pattern keeps it: `valor` rounded as Format rounds it at the pattern's
// decimals, read back (1.236 in "##,##0.00" is 1.24; 12345678901234.56 stays 12345678901234.56).
double RedondearAlFormato(double valor, const QString& patron);

// Day count from 1899-12-30 with the time of day as its fraction, and back.
double SerialDeFecha(const QDateTime& fecha);
QDateTime FechaDeSerial(double serial);

// A date text as Format reads it; an invalid QDateTime when it is none of the accepted shapes.
QDateTime LeerFecha(const QString& texto);
