#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace report {

// One signature box of a printed document: the division heading, the person's name and title.
struct Signature {
    QString div; // DIV1 .. DIV4 of the transaction type
    QString ttd; // TTD1 .. TTD4 of the document header
    QString jab; // JAB1 .. JAB4 of the transaction type
};

// What a printout needs besides its rows. The windows fill it from the shared data module
// (company texts, the printed-by line re-read just before printing) and from the transaction
// type of the document.
struct ReportContext {
    QString company;   // PERUSAHAAN
    QString address1;  // ALAMAT1
    QString address2;  // ALAMAT2
    QString address3;  // ALAMAT3
    QString phone1;    // TELEPON1
    QString phone2;    // TELEPON2
    QString phone3;    // TELEPON3
    QString website;   // WEBSITE
    QString email;     // EMAIL
    QString npwp;      // NPWP
    QString printedBy; // QTime.VUSER_CETAK
    QString town;      // KOTA, the mill's town before the date of signature blocks
    QString preparer;  // NAMA_PEMBUAT, the full name of the logged-on user (Perusahaan.ini)
    QString distribusi;
    QString docIso;
    QList<Signature> signatures; // in box order, at most four are used by the layouts

    // The values under the names layouts use in their texts: PERUSAHAAN, ALAMAT1..3,
    // TELEPON1..3, WEBSITE, EMAIL, NPWP, VUSER_CETAK, DISTRIBUSI, DOC_ISO, DIV1..4, TTD1..4,
    // JAB1..4.
    QVariantMap values() const {
        QVariantMap v{{QStringLiteral("PERUSAHAAN"), company},
                      {QStringLiteral("ALAMAT1"), address1},
                      {QStringLiteral("ALAMAT2"), address2},
                      {QStringLiteral("ALAMAT3"), address3},
                      {QStringLiteral("TELEPON1"), phone1},
                      {QStringLiteral("TELEPON2"), phone2},
                      {QStringLiteral("TELEPON3"), phone3},
                      {QStringLiteral("WEBSITE"), website},
                      {QStringLiteral("EMAIL"), email},
                      {QStringLiteral("NPWP"), npwp},
                      {QStringLiteral("VUSER_CETAK"), printedBy},
                      {QStringLiteral("KOTA"), town},
                      {QStringLiteral("NAMA_PEMBUAT"), preparer},
                      {QStringLiteral("DISTRIBUSI"), distribusi},
                      {QStringLiteral("DOC_ISO"), docIso}};
        for (int i = 0; i < 4; ++i) {
            const Signature s = i < signatures.size() ? signatures.at(i) : Signature{};
            const QString n = QString::number(i + 1);
            v.insert(QStringLiteral("DIV") + n, s.div);
            v.insert(QStringLiteral("TTD") + n, s.ttd);
            v.insert(QStringLiteral("JAB") + n, s.jab);
        }
        return v;
    }
};

} // namespace report
