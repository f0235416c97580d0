/*
 * Tests DisplayFormat, which turns numbers, dates and variants into text for a given locale and a
 * format string made of sections and codes. Each `_data` slot fills a table of locale, format,
 * value and expected text, and the slot of the same name without the suffix fetches one row at a
 * time and compares the result. `numbers` covers `formatNumber`, `dates` covers `formatDateTime`,
 * and `byValueType` checks how `format` chooses between them by the variant's type.
 */
#include "data/DisplayFormat.h"

#include <QtTest>

class TestDisplayFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
    void byValueType();
};

void TestDisplayFormat::numbers_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Sections split by ';' are positive, negative and zero, so these formats show a dash for
    // anything that rounds to zero.
    const QString kg = QStringLiteral("#,0.0000;-#,0.0000;-");
    const QString pcs = QStringLiteral("#,0;-#,0;-");
    QTest::newRow("kg") << "en_US" << kg << 1234.5 << "1,234.5000";
    QTest::newRow("kg id") << "id_ID" << kg << 1234.5 << "1.234,5000";
    QTest::newRow("kg negative") << "en_US" << kg << -1234567.25 << "-1,234,567.2500";
    QTest::newRow("kg zero is a dash") << "en_US" << kg << 0.0 << "-";
    // Rounded to four decimals, -0.00004 becomes zero, so the zero section is used rather than the
    // negative one.
    QTest::newRow("kg rounds to zero") << "en_US" << kg << -0.00004 << "-";
    // Halves round away from zero: 0.00005 becomes 0.0001 here, 1.00005 becomes 1,0001, 2.5
    // becomes 3 and -2.5 becomes -3.
    QTest::newRow("kg rounds half up") << "en_US" << kg << 0.00005 << "0.0001";
    QTest::newRow("kg 1.00005") << "id_ID" << kg << 1.00005 << "1,0001";
    QTest::newRow("pcs") << "en_US" << pcs << 1234567.0 << "1,234,567";
    QTest::newRow("pcs id") << "id_ID" << pcs << 1234567.0 << "1.234.567";
    QTest::newRow("pcs rounds") << "en_US" << pcs << 2.5 << "3";
    QTest::newRow("pcs negative rounds") << "en_US" << pcs << -2.5 << "-3";
    QTest::newRow("pcs zero") << "en_US" << pcs << 0.4 << "-";
    // With no '0' placeholder, "#,#" prints nothing at all for zero.
    QTest::newRow("count") << "en_US"
                           << "#,#" << 12345.0 << "12,345";
    QTest::newRow("count zero is empty") << "en_US"
                                         << "#,#" << 0.0 << "";
    QTest::newRow("count negative") << "en_US"
                                    << "#,#" << -12.0 << "-12";
    // The value is shown as given, not multiplied by 100: 87.456 becomes 87.46 with two decimals.
    QTest::newRow("percent") << "en_US"
                             << "0.0,0 %" << 87.456 << "87.46 %";
    QTest::newRow("percent id") << "id_ID"
                                << "0.0,0 %" << 1287.4 << "1.287,40 %";
    QTest::newRow("percent small") << "en_US"
                                   << "0.0,0 %" << 0.0 << "0.00 %";
    QTest::newRow("two decimals") << "en_US"
                                  << "#,0.00" << 1234.5 << "1,234.50";
    QTest::newRow("two decimals zero") << "en_US"
                                       << "#,0.00" << 0.0 << "0.00";
    // A '#' after the point drops trailing zeros. The second section wraps negatives in
    // parentheses without a minus sign, so -7.125 becomes (7.13).
    QTest::newRow("optional decimals") << "en_US"
                                       << "#,##0.##;(#,##0.##)" << 1234.5 << "1,234.5";
    QTest::newRow("optional decimals whole") << "en_US"
                                             << "#,##0.##;(#,##0.##)" << 1234.0 << "1,234";
    QTest::newRow("parentheses") << "en_US"
                                 << "#,##0.##;(#,##0.##)" << -7.125 << "(7.13)";
    // An empty negative section falls back to the first section with a leading minus.
    QTest::newRow("negative section empty") << "en_US"
                                            << "0.0,0;;-" << -1.5 << "-1.50";
    QTest::newRow("quoted literal") << "en_US"
                                    << "#,0 'kg'" << 1500.0 << "1,500 kg";
    // Rounding carries into a new digit before grouping is applied: 999.999 becomes 1,000.00.
    QTest::newRow("carry") << "en_US"
                           << "#,0.00" << 999.999 << "1,000.00";
    QTest::newRow("leading zero") << "en_US"
                                  << "#,0.0000" << 0.5 << "0.5000";
    // An empty format gives plain locale text: the locale's decimal separator is used, and no
    // grouping is added.
    QTest::newRow("no format") << "en_US"
                               << "" << 1234.5 << "1234.5";
    QTest::newRow("no format id") << "id_ID"
                                  << "" << 1234.5 << "1234,5";
}

void TestDisplayFormat::numbers() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(DisplayFormat::formatNumber(value, format, QLocale(locale)), text);
}

void TestDisplayFormat::dates_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    // Fixed at 14:05:09 on 7 May 2024, so every row below checks zero padding for day, month and
    // minutes.
    const QDateTime t(QDate(2024, 5, 7), QTime(14, 5, 9));
    QTest::newRow("dd mmm yyyy") << "en_US"
                                 << "dd mmm yyyy" << t << "07 May 2024";
    QTest::newRow("dd mmm yyyy id") << "id_ID"
                                    << "dd mmm yyyy" << t << "07 Mei 2024";
    QTest::newRow("dd/mm/yyyy") << "id_ID"
                                << "dd/mm/yyyy" << t << "07/05/2024";
    // "MM" after hours means minutes, and id_ID spells the month "Mei" in both its short and long
    // forms.
    QTest::newRow("long month, minutes after hours")
        << "id_ID"
        << "dd mmmm yyyy HH:MM" << t << "07 Mei 2024 14:05";
    QTest::newRow("minutes n") << "en_US"
                               << "hh:nn:ss" << t << "14:05:09";
    // Single letters drop the leading zero, and "yy" keeps the last two digits of the year.
    QTest::newRow("short forms") << "en_US"
                                 << "d/m/yy" << t << "7/5/24";
    // An am/pm code switches to the 12-hour clock and prints the marker in lower case: 14:05
    // becomes 2:05 pm.
    QTest::newRow("am/pm") << "en_US"
                           << "h:nn am/pm" << t << "2:05 pm";
    QTest::newRow("literal") << "en_US"
                             << "'Tgl' dd" << t << "Tgl 07";
    // With no format, day/month/year is used even for en_US, and the time is added only when it is
    // not midnight.
    QTest::newRow("default date only")
        << "en_US"
        << "" << QDateTime(QDate(2024, 5, 7), QTime(0, 0)) << "07/05/2024";
    QTest::newRow("default with time") << "en_US"
                                       << "" << t << "07/05/2024 14:05:09";
}

void TestDisplayFormat::dates() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    QCOMPARE(DisplayFormat::formatDateTime(value, format, QLocale(locale)), text);
}

// A null variant gives empty text even with a format. An integer with no format stays ungrouped,
// text that parses as a number takes the number format, other text comes back unchanged, and a
// QDate takes the date codes.
void TestDisplayFormat::byValueType() {
    const QLocale id(QStringLiteral("id_ID"));
    QCOMPARE(DisplayFormat::format(QVariant(), QStringLiteral("#,0"), id), QString());
    QCOMPARE(DisplayFormat::format(QVariant(qlonglong(1234567)), QString(), id),
             QStringLiteral("1234567"));
    QCOMPARE(DisplayFormat::format(QVariant(qlonglong(1234567)), QStringLiteral("#,#"), id),
             QStringLiteral("1.234.567"));
    // Numbers held as text (high-precision numeric) still take a number format.
    QCOMPARE(DisplayFormat::format(QVariant(QStringLiteral("1234.5")),
                                   QStringLiteral("#,0.0000;-#,0.0000;-"), id),
             QStringLiteral("1.234,5000"));
    QCOMPARE(DisplayFormat::format(QVariant(QStringLiteral("abc")), QStringLiteral("#,0"), id),
             QStringLiteral("abc"));
    QCOMPARE(DisplayFormat::format(QVariant(QDate(2024, 1, 2)), QStringLiteral("dd mmm yyyy"), id),
             QStringLiteral("02 Jan 2024"));
}

QTEST_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
