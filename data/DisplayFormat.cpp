/*
 * Turns numbers, dates and variants into display text under a per-column format string. A number
 * format is split into up to three sections, and one section is parsed into digit counts and
 * literals. The absolute value is rounded to that section's decimals as decimal digit strings,
 * then laid out with the locale's separators; the zero section is picked only after rounding.
 * Dates walk the format left to right, matching runs of token letters and remembering the last
 * token so that m right after h reads as minutes. format() sends a QVariant down one of these
 * paths by its type.
 */
#include "data/DisplayFormat.h"

#include <QStringList>
#include <charconv>
#include <cmath>

namespace DisplayFormat {

namespace {

// Splits on ';' outside quoted literals.
QStringList splitSections(const QString& format) {
    QStringList sections;
    QString current;
    // quote holds the opening quote character while inside a literal. A ';' inside quotes stays in
    // the section, and the quotes themselves are kept so parseSection can read them again:
    // "0;'a;b'" gives "0" and "'a;b'".
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last section is appended even when empty, so "0;" yields two sections with an empty
    // second one, which formatNumber treats as having no negative section.
    sections << current;
    return sections;
}

// One parsed section of a number format; the digit counts drive roundDigits and applySection.
struct NumberSection {
    QString prefix;
    QString suffix;
    int minInt = 0; // '0' before the point
    int minDec = 0; // '0' after the point
    int maxDec = 0; // '0' or '#' after the point
    bool grouping = false;
    // Stays false when the section has no 0 or #; applySection then writes the literals alone.
    bool hasDigits = false;
    bool hasPoint = false;
};

// Example: "#,##0.0#" gives grouping, minInt 1, minDec 1 and maxDec 2; the '#' before the point
// changes nothing.
NumberSection parseSection(const QString& text) {
    NumberSection s;
    // Literal text joins the prefix until a digit token has been seen and the suffix afterwards,
    // so "(#,0)" gives prefix "(" and suffix ")".
    auto literal = [&s](const QString& t) { (s.hasDigits ? s.suffix : s.prefix) += t; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            literal(text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1));
            // An unclosed quote takes the rest of the section as literal and ends the loop;
            // otherwise i lands on the closing quote and the loop's ++i steps past it.
            i = end < 0 ? text.size() : end;
        } else if (c == u'0' || c == u'#') {
            s.hasDigits = true;
            if (s.hasPoint) {
                ++s.maxDec;
                if (c == u'0')
                    s.minDec = s.maxDec; // a '0' after '#' still forces every digit before it
            } else if (c == u'0') {
                ++s.minInt;
            }
        } else if (c == u'.' && !s.hasPoint) {
            // Only the first '.' is the point; a later one falls through to the literal branch.
            s.hasPoint = true;
        } else if (c == u',') {
            // The position of ',' does not matter; any one turns on grouping of the whole integer
            // part.
            s.grouping = true;
        } else {
            literal(QString(c));
        }
    }
    return s;
}

// |value| rounded half away from zero to `decimals` places, as integer and fraction digits
// (the fraction exactly `decimals` long). Works on the shortest decimal text of the double, so
// 1.005 rounds to 1.01 as a person expects.
void roundDigits(double value, int decimals, QString* intPart, QString* fracPart) {
    // Fixed notation without a precision gives the shortest text that reads back as the same
    // double, so 1.005 arrives as "1.005" and not as its longer binary expansion. Every fixed form
    // of a double fits in 400 characters.
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const QString text = QString::fromLatin1(buf, res.ptr - buf);
    const qsizetype dot = text.indexOf(u'.');
    QString ip = dot < 0 ? text : text.left(dot);
    QString fp = dot < 0 ? QString() : text.mid(dot + 1);
    // Too few digits: pad with zeros, nothing to round.
    if (fp.size() <= decimals) {
        fp = fp.leftJustified(decimals, u'0');
    } else {
        // Only the first dropped digit decides: 1.005 at 2 decimals has fp "005", digit '5', so it
        // rounds up from "00".
        const bool up = fp.at(decimals) >= u'5';
        fp.truncate(decimals);
        if (up) {
            // The carry runs over integer and fraction digits together: 9.995 at 2 decimals gives
            // "999", all nines become "000", a '1' is prepended to make "1000", so ip "10" and fp
            // "00".
            QString digits = ip + fp;
            qsizetype k = digits.size() - 1;
            while (k >= 0 && digits.at(k) == u'9') {
                digits[k] = u'0';
                --k;
            }
            if (k < 0)
                digits.prepend(u'1');
            else
                digits[k] = QChar(digits.at(k).unicode() + 1);
            // With 0 decimals fp becomes empty and ip takes every digit.
            ip = digits.left(digits.size() - decimals);
            fp = digits.right(decimals);
        }
    }
    // At least one digit is kept, so a value below one still has ip "0".
    while (ip.size() > 1 && ip.startsWith(u'0'))
        ip.remove(0, 1);
    *intPart = ip;
    *fracPart = fp;
}

// True when every rounded digit is zero, so -0.004 at two decimals counts as zero and gets no
// sign.
bool isZero(const QString& ip, const QString& fp) {
    for (const QChar c : ip + fp)
        if (c != u'0')
            return false;
    return true;
}

QString applySection(const NumberSection& s, const QString& ipIn, const QString& fpIn,
                     const QLocale& locale) {
    // A section without digit tokens shows only its literals, as a zero section "-" shows a dash.
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    // An integer part of "0" is dropped so that "#.00" shows 0.5 as ".50"; minInt zeros put it
    // back for "0.00".
    QString ip = ipIn == u"0" ? QString() : ipIn;
    if (ip.size() < s.minInt)
        ip = ip.rightJustified(s.minInt, u'0');
    if (s.grouping && ip.size() > 3) {
        const QString sep = locale.groupSeparator();
        // Separators go in from the right every three digits, after zero padding: "1234567"
        // becomes "1,234,567" with an English locale.
        for (qsizetype k = ip.size() - 3; k > 0; k -= 3)
            ip.insert(k, sep);
    }
    QString fp = fpIn;
    // Trailing zeros beyond minDec are dropped: with "0.0#" 1.50 shows as 1.5 while 1.25 keeps
    // both decimals.
    while (fp.size() > s.minDec && fp.endsWith(u'0'))
        fp.chop(1);
    QString out = s.prefix + ip;
    if (!fp.isEmpty())
        out += locale.decimalPoint() + fp;
    return out + s.suffix;
}

// Shortest round-trip text in fixed notation, with the locale's decimal point and no group
// separator.
QString defaultNumber(double value, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

// Pads to at least two digits; wider numbers pass whole.
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Same quote tracking as splitSections: digits inside literals do not count, so a date format with
// a quoted '0' is not a number format.
bool isNumberFormat(const QString& format) {
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            return true;
        }
    }
    return false;
}

QString formatNumber(double value, const QString& format, const QLocale& locale) {
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (format.isEmpty())
        return defaultNumber(value, locale);
    const QStringList sections = splitSections(format);
    // An empty second section, as in "0;;-", counts as none, so negatives use section 0 with a
    // leading "-".
    const bool hasNegative = sections.size() >= 2 && !sections.at(1).isEmpty();
    const bool negative = value < 0;
    const NumberSection chosen =
        parseSection(negative && hasNegative ? sections.at(1) : sections.at(0));
    QString ip;
    QString fp;
    // Rounding uses the chosen section's decimals even when the zero section then lays out the
    // digits, so the zero test matches what the chosen section would show.
    roundDigits(value, chosen.maxDec, &ip, &fp);
    // With "#,0.00;(#,0.00);-": -0.004 rounds to all zeros and shows "-", while -1234.5 shows
    // "(1,234.50)" in English.
    if (isZero(ip, fp)) {
        if (sections.size() >= 3 && !sections.at(2).isEmpty())
            return applySection(parseSection(sections.at(2)), ip, fp, locale);
        // Without a zero section a zero result goes through section 0 and never gets a minus sign.
        return applySection(parseSection(sections.at(0)), ip, fp, locale);
    }
    const QString text = applySection(chosen, ip, fp, locale);
    return negative && !hasNegative ? u'-' + text : text;
}

QString formatDateTime(const QDateTime& value, const QString& format, const QLocale& locale) {
    if (!value.isValid())
        return QString();
    // The default is built from two recursive calls, adding the time part only when it is not
    // exactly midnight.
    if (format.isEmpty()) {
        const QString date = formatDateTime(value, QStringLiteral("dd/mm/yyyy"), locale);
        return value.time() == QTime(0, 0)
                   ? date
                   : date + formatDateTime(value, QStringLiteral(" hh:nn:ss"), locale);
    }
    const QDate d = value.date();
    const QTime t = value.time();
    // Checked over the whole format beforehand, so an h written before the marker already uses the
    // 12-hour clock.
    const bool hasAmPm = format.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
                         format.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
    QString out;
    // Holds the previous token letter in lower case. Literals, am/pm markers and other characters
    // do not reset it, so in "h:m" the m still reads as minutes.
    QChar lastToken;
    const qsizetype n = format.size();
    qsizetype i = 0;
    // Counts equal letters from i, ignoring case, without moving i; the branch below advances i by
    // that count.
    auto run = [&](QChar letter) {
        qsizetype j = i;
        while (j < n && format.at(j).toLower() == letter)
            ++j;
        return int(j - i);
    };
    while (i < n) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? n : end) - i - 1);
            // An unclosed quote copies the rest of the format and ends the walk.
            i = end < 0 ? n : end + 1;
            continue;
        }
        // Matched whole at its 'a' and skipped, so its 'm' is never read as a month.
        if (format.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (format.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? u'a' : u'p';
            i += 3;
            continue;
        }
        int count = 1;
        if (lc == u'd') {
            count = run(lc);
            if (count == 1)
                out += QString::number(d.day());
            else if (count == 2)
                out += twoDigits(d.day());
            else if (count == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
        } else if (lc == u'm') {
            count = run(lc);
            // Right after an h token, m and mm are minutes; mmm and longer stay month names.
            if (lastToken == u'h' && count <= 2)
                out += count == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            else if (count == 1)
                out += QString::number(d.month());
            else if (count == 2)
                out += twoDigits(d.month());
            else if (count == 3)
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(d.month(), QLocale::LongFormat);
        } else if (lc == u'y') {
            count = run(lc);
            // One or two y give the last two digits (2024 gives "24"); three or more give at least
            // four digits.
            out += count <= 2 ? twoDigits(d.year() % 100)
                              : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        } else if (lc == u'h') {
            count = run(lc);
            int hour = t.hour();
            if (hasAmPm) {
                // 12-hour clock: hour 0 shows as 12 and 13 as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : twoDigits(hour);
        } else if (lc == u'n') {
            count = run(lc);
            out += count == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
        } else if (lc == u's') {
            count = run(lc);
            out += count == 1 ? QString::number(t.second()) : twoDigits(t.second());
        } else if (lc == u'z') {
            count = run(lc);
            // z and zz give milliseconds unpadded; zzz or longer pads to three, so 5 gives "005".
            out += count < 3 ? QString::number(t.msec())
                             : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
        } else {
            // Any other character is copied as it is and leaves lastToken unchanged.
            out += c;
            ++i;
            continue;
        }
        lastToken = lc;
        i += count;
    }
    return out;
}

QString formatDate(const QDate& value, const QString& format, const QLocale& locale) {
    // The date is formatted as the start of its day, so when that start is midnight an empty
    // format leaves out the time.
    return formatDateTime(value.startOfDay(), format, locale);
}

QString format(const QVariant& value, const QString& fmt, const QLocale& locale) {
    // An invalid or null variant (a database NULL) shows as empty text.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), fmt, locale);
    case QMetaType::QDate:
        return formatDate(value.toDate(), fmt, locale);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Whole-number types with an empty format are written as integers without grouping instead
        // of through the double path.
        if (fmt.isEmpty() && value.typeId() != QMetaType::Double &&
            value.typeId() != QMetaType::Float) {
            QLocale l = locale;
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            return l.toString(value.toLongLong());
        }
        // A format with no number tokens, such as a date format on a number column, is dropped in
        // favour of the default number text.
        return formatNumber(value.toDouble(), isNumberFormat(fmt) ? fmt : QString(), locale);
    default:
        break;
    }
    // Other types, such as strings, are parsed as numbers only when the format has number tokens;
    // text that does not parse is shown unchanged.
    if (isNumberFormat(fmt)) {
        bool ok = false;
        const double v = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return formatNumber(v, fmt, locale);
    }
    return value.toString();
}

} // namespace DisplayFormat
