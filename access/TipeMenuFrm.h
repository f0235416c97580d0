#pragma once

#include "access/AdminForm.h"
#include "reports/ReportOutput.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

// "Tipe Menu": menu types, each a named set of all main-menu entries with four rights. New
// users of a type, and users moved to it, get their rights rows from it.
class TTipeMenuFrm : public AdminForm {
    Q_OBJECT
public:
    explicit TTipeMenuFrm(QWidget* parent = nullptr);

    // "&Buat Menu": saves the type, asks "Detail sudah ada, hapus dan buat lagi ?" when it has
    // entries (No changes nothing), then brings the entries in line with the main menu in one
    // transaction: by component name, so the entries that stay keep their key and rights and
    // the users' rights rows stay with them; new entries get every right; entries the menu no
    // longer has go. False when stopped or refused (after the message).
    bool buatMenu();
    // "&Print": "Tidak ada data!" without entries, otherwise the preview of the entry list
    // (returned; it deletes itself when closed).
    QWidget* printMenu();
    // The printout of the current type's entries.
    report::Printout entryPrintout() const;

    // The main menu in the form the rebuild takes: every element in menu order with its
    // component name, caption without the first "&", and group index.
    static QString menuJson();

    QLineEdit* EdTipe = nullptr;
    QLineEdit* EdKeterangan = nullptr;
    QPushButton* BtnBuatMenu = nullptr;
    QPushButton* BtnPrint = nullptr;
};
