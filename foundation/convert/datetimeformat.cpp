/*
 * Turns a date and time into text by a format string, including Japanese weekday and era names.
 * One pass walks the format: quoted text is copied, a run of one letter is replaced by a value
 * whose form depends on the run's length, and other characters pass through. Composite letters
 * expand through a nested formatter with its own state. The pass remembers whether an hour came
 * last, because that decides if m means minutes or the month.
 */
#include "foundation/convert/datetimeformat.h"

#include <iterator>

const char* const kShortDateFormat = "yyyy/mm/dd";
const char* const kLongDateFormat = "yyyy'年'm'月'd'日'";
const char* const kShortTimeFormat = "h:nn";
const char* const kLongTimeFormat = "h:nn:ss";

namespace {

// Must stay sorted by start date: EraOf takes the last entry that has begun, and the final one has
// no end.
const TJapaneseEra kEras[] = {
    {1868, 1, 1, "明治"},
    {1912, 7, 30, "大正"},
    {1926, 12, 25, "昭和"},
    {1989, 1, 8, "平成"},
    {2019, 5, 1, "令和"},
};

// Starts with Sunday: Qt numbers it 7, and 7 % 7 gives index 0.
const char16_t* const kDayNames[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

QString number(int n, int digits)
{
    // The width is a minimum and cuts nothing: 5 with two digits gives 05, 12 with one digit gives
    // 12.
    return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

class Formatter {
public:
    Formatter(const QDateTime& when) : m_date(when.date()), m_time(when.time()) {}

    QString run(const QString& f)
    {
        m_f = f;
        m_i = 0;
        QString out;
        while (m_i < m_f.size()) {
            const QChar c = m_f[m_i];
            const QChar l = c.toLower();
            if (c == u'\'' || c == u'"') {
                const qsizetype end = m_f.indexOf(c, m_i + 1);
                // An unclosed quote takes the rest of the format as literal text.
                const qsizetype stop = end < 0 ? m_f.size() : end;
                out += m_f.mid(m_i + 1, stop - m_i - 1);
                m_i = stop + 1;
                continue;
            }
            // Tried before count, which would consume the leading a of these specifiers.
            if (l == u'a' && ampm(out))
                continue;
            const int n = count(l);
            switch (l.unicode()) {
            case u'c':
                out += run2(QString::fromUtf8(kShortDateFormat));
                // Midnight prints the date alone.
                if (m_time != QTime(0, 0))
                    out += u' ' + run2(QString::fromUtf8(kLongTimeFormat));
                break;
            case u'y':
                out += n <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
                break;
            case u'm':
                // So h:mm prints minutes, while mmm or longer is the month even after an hour.
                if (m_lastHour && n <= 2)
                    out += number(m_time.minute(), n);
                else if (n <= 2)
                    out += number(m_date.month(), n);
                else
                    out += QString::number(m_date.month()) + QStringLiteral("月");
                break;
            case u'd':
                // Three letters give the short weekday, four the long one, five the short date,
                // and six or more the long date.
                if (n <= 2)
                    out += number(m_date.day(), n);
                else if (n <= 4)
                    out += dayName(n == 4);
                else
                    out += run2(QString::fromUtf8(n == 5 ? kShortDateFormat : kLongDateFormat));
                break;
            case u'a':
                // One or two letters are no specifier and are copied as typed.
                out += n >= 3 ? dayName(n >= 4) : m_f.mid(m_i - n, n);
                break;
            case u'e': {
                const TJapaneseEra* era = EraOf(m_date);
                // The era's first calendar year is year 1: 2024 counts as 2024 - 2019 + 1 = 6.
                // Dates before the first era print the western year.
                const int year = era ? m_date.year() - era->year + 1 : m_date.year();
                out += number(year, n >= 2 ? 2 : 1);
                break;
            }
            case u'g': {
                const TJapaneseEra* era = EraOf(m_date);
                const QString name = era ? QString::fromUtf8(era->name) : QString();
                out += n >= 2 ? name : name.left(1);
                break;
            }
            case u'h': {
                int hour = m_time.hour();
                // count has already moved past the hour, so the search starts behind it. Hour 13
                // becomes 1 and hour 0 becomes 12.
                if (twelveHourAhead()) {
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                out += number(hour, n >= 2 ? 2 : 1);
                m_lastHour = true;
                // Skips the reset at the end of the loop, which would clear the flag just set.
                continue;
            }
            case u'n':
                out += number(m_time.minute(), n >= 2 ? 2 : 1);
                break;
            case u's':
                out += number(m_time.second(), n >= 2 ? 2 : 1);
                break;
            case u'z':
                // One or two letters print without padding, three or more with it: 7 ms gives 7 or
                // 007.
                out += number(m_time.msec(), n >= 3 ? 3 : 1);
                break;
            case u't':
                out += run2(QString::fromUtf8(n >= 2 ? kLongTimeFormat : kShortTimeFormat));
                break;
            default:
                // Separators and other characters: an m after "h:" is still the minute.
                out += n > 0 ? m_f.mid(m_i - n, n) : QString(m_f[m_i++]);
                continue;
            }
            m_lastHour = false;
        }
        return out;
    }

private:
    // A nested format (c, ddddd, t ...) with its own reading position.
    QString run2(const QString& f) const
    {
        // The inner formatter sees only its own format, so an am/pm outside it has no effect on
        // its hour: "t am/pm" at 13:05 gives "13:05 pm".
        Formatter inner(QDateTime(m_date, m_time));
        return inner.run(f);
    }
    // The run of the same letter at the reading position; the position moves past it.
    int count(QChar lower)
    {
        int n = 0;
        while (m_i < m_f.size() && m_f[m_i].toLower() == lower) {
            ++n;
            ++m_i;
        }
        return n;
    }
    static bool startsAt(const QString& f, qsizetype i, const char* what)
    {
        // Near the end mid returns a shorter piece, which simply fails to match.
        return f.mid(i, qsizetype(qstrlen(what))).compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
    }
    // am/pm, a/p or ampm at the reading position: written, position moved.
    bool ampm(QString& out)
    {
        const bool pm = m_time.hour() >= 12;
        if (startsAt(m_f, m_i, "am/pm")) {
            const QString s = m_f.mid(m_i, 5);
            // Copies the letters from the format and so keeps their case: AM/PM gives PM in the
            // afternoon.
            out += pm ? s.mid(3, 2) : s.left(2);
            m_i += 5;
        } else if (startsAt(m_f, m_i, "a/p")) {
            const QString s = m_f.mid(m_i, 3);
            out += pm ? s.mid(2, 1) : s.left(1);
            m_i += 3;
        } else if (startsAt(m_f, m_i, "ampm")) {
            out += pm ? QStringLiteral("午後") : QStringLiteral("午前");
            m_i += 4;
        } else {
            return false;
        }
        m_lastHour = false;
        return true;
    }
    // Whether an am/pm specifier follows the hour at the reading position
    // (before the next hour).
    bool twelveHourAhead() const
    {
        for (qsizetype i = m_i; i < m_f.size(); ++i) {
            const QChar c = m_f[i];
            if (c == u'\'' || c == u'"') {
                // Quoted text is skipped, so an a/p inside quotes does not switch the hour to
                // twelve-hour form.
                const qsizetype end = m_f.indexOf(c, i + 1);
                if (end < 0)
                    return false;
                i = end;
                continue;
            }
            // Each hour looks only as far as the next one, so a later specifier belongs to the
            // later hour.
            if (c.toLower() == u'h')
                return false;
            if (startsAt(m_f, i, "am/pm") || startsAt(m_f, i, "a/p") || startsAt(m_f, i, "ampm"))
                return true;
        }
        return false;
    }
    QString dayName(bool longForm) const
    {
        const QString name = QString::fromUtf16(kDayNames[m_date.dayOfWeek() % 7]);
        return longForm ? name + QStringLiteral("曜日") : name;
    }

    QDate m_date;
    QTime m_time;
    QString m_f;
    qsizetype m_i = 0;
    bool m_lastHour = false;  // the last specifier was an hour: m means minutes
};

} // namespace

const TJapaneseEra* JapaneseEras(int* count)
{
    if (count)
        *count = int(std::size(kEras));
    return kEras;
}

const TJapaneseEra* EraOf(const QDate& date)
{
    const TJapaneseEra* found = nullptr;
    // Runs through the whole table without stopping: 2019-04-30 ends on the entry of 1989,
    // 2019-05-01 on that of 2019. A date before 1868 leaves the result null, which callers must
    // handle.
    for (const TJapaneseEra& era : kEras)
        if (date >= QDate(era.year, era.month, era.day))
            found = &era;
    return found;
}

QString FormatDateTime(const QString& format, const QDateTime& when)
{
    Formatter f(when);
    return f.run(format);
}
