// The program on an Indonesian workstation: Qt's own texts from the program's translation,
// month and day names from the locale.

#include "app/ShellRules.h"
#include "app/Translations.h"
#include "data/Messages.h"
#include "widgets/DatePicker.h"
#include "widgets/MessageBoxSink.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void questionButtons_data();
    void questionButtons();
    void buttonBoxes();
    void monthAndDayNames();
};

void TestLanguage::initTestCase() {
    // The default locale is set first because install receives QLocale(), which is now the
    // Indonesian default.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    QVERIFY(Translations::install(*QCoreApplication::instance(), QLocale(),
                                  QStringLiteral(PRODUKSI_TRANSLATION_DIR)));
}

void TestLanguage::questionButtons_data() {
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<QStringList>("buttons"); // affirmative first
    QTest::addRow("Yes/No") << true << QStringList{"Ya", "Tidak"};
    QTest::addRow("OK/Cancel") << false << QStringList{"OK", "Batal"};
}

void TestLanguage::questionButtons() {
    QFETCH(bool, yesNo);
    QFETCH(QStringList, buttons);
    // The real message box of the program, answered by pressing its negative button.
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped at once so the same box is not handled twice.
        poll.stop();
        QAbstractButton* negative = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            const auto role = box->buttonRole(b);
            // Affirmative texts are prepended and the rest appended, so the order matches the data
            // column no matter how the box lays out its buttons; '&' is stripped because it only
            // marks the accelerator.
            if (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)
                seen.prepend(b->text().remove(QLatin1Char('&')));
            else {
                seen.append(b->text().remove(QLatin1Char('&')));
                negative = b;
            }
        }
        // Pressing the negative button makes the call return false, which the QVERIFY below
        // expects; reject covers a box that has no negative button.
        if (negative)
            negative->click();
        else
            box->reject();
    });
    poll.start();
    MessageBoxSink boxes;
    // The sink makes Messages show a real message box. It is reset afterwards because the sink is
    // a local that dies at the end of this function.
    Messages::setSink(&boxes);
    const bool answer = yesNo ? Messages::askYesNo(QStringLiteral("Hapus data ini ?"))
                              : Messages::askOkCancel(QStringLiteral("Lanjutkan ?"));
    Messages::setSink(nullptr);
    QVERIFY(!answer);
    QCOMPARE(seen, buttons);
}

void TestLanguage::buttonBoxes() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                         QDialogButtonBox::Close);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Batal"));
    QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Simpan"));
    QCOMPARE(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("Tutup"));
    // The translation covers Qt's own contexts as well, here the file dialog's label, accelerator
    // included.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("&Nama berkas:"));
}

void TestLanguage::monthAndDayNames() {
    const QDateTime when(QDate(2026, 8, 17), QTime(4, 39));
    QCOMPARE(ShellRules::applicationPanel(when),
             QStringLiteral("Aplikasi Tanggal : 17 Agustus 2026 04:39"));
    // On failure the message shows the whole login panel text.
    QVERIFY2(ShellRules::loginPanel(when).contains(QStringLiteral("17 Agu 2026")),
             qPrintable(ShellRules::loginPanel(when)));
    DatePicker picker(when.date());
    QCOMPARE(picker.text(), QStringLiteral("17 Agu 2026"));
    QCalendarWidget* calendar = picker.calendarWidget();
    QVERIFY(calendar);
    QCOMPARE(calendar->locale().monthName(8), QStringLiteral("Agustus"));
    // Qt numbers days from Monday as 1, so this checks the Monday name.
    QCOMPARE(calendar->locale().dayName(1), QStringLiteral("Senin"));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
