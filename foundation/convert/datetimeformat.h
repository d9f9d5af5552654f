#pragma once

// Date and time texts from the format strings the user keeps in the options
// (the date insertions and their preview): the specifiers of the Japanese
// calendar as this program has always read them.
//
//   c  date and long time        ddddd / dddddd  short / long date
//   t / tt  short / long time    e / ee  year of the era (7, 07)
//   g / gg  era (平 / 平成)       yy / yyyy  year
//   m / mm  month (minute right after h / hh)   mmm / mmmm  month name
//   d / dd  day                  ddd / dddd, aaa / aaaa  day of the week
//   h / hh, n / nn, s / ss  hour, minute, second    z / zzz  milliseconds
//   am/pm, a/p, ampm  12-hour clock for the h before them
//   /  :  separators; 'text' and "text" copied as they stand.
// Anything else is copied.

#include <QDateTime>
#include <QString>

// One era of the Japanese calendar: its first day and its name.
struct TJapaneseEra {
    int year, month, day;
    const char* name;
};

// The eras, oldest first (明治 … 令和).
const TJapaneseEra* JapaneseEras(int* count);

// The era a date falls in (none before 明治).
const TJapaneseEra* EraOf(const QDate& date);

// The formats the plain insertions use: short and long date, short and long time.
extern const char* const kShortDateFormat;  // yyyy/mm/dd
extern const char* const kLongDateFormat;   // yyyy'年'm'月'd'日'
extern const char* const kShortTimeFormat;  // h:nn
extern const char* const kLongTimeFormat;   // h:nn:ss

QString FormatDateTime(const QString& format, const QDateTime& when);
