/*
 * Shows a fixed About dialog: a large bold title, centred word-wrapped lines of text ending with
 * the version line, and an OK button that closes it.
 */
#include "app/AboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

QString AboutBox::versionText() {
    // PRODUKSI_VERSION must expand to a string literal, since QStringLiteral takes only literals;
    // the text is fixed when the program is built.
    return QStringLiteral("Versi %1").arg(QStringLiteral(PRODUKSI_VERSION));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("PRODUKSI 1"), this);
    QFont f = title->font();
    // The title is 8 points larger than the label's default font.
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    const QStringList lines{
        QStringLiteral("Aplikasi Produksi Departemen Softcone, Pencelupan, Pengeringan "
                       "dan Gudang Benang Warna"),
        QStringLiteral("PT. MERTALANA"),
        QStringLiteral("Dikelola oleh Bagian Sistem Informasi PT. Mertalana"),
        QStringLiteral("Dibuat oleh Tim Pengembang Aplikasi Produksi"),
        versionText(),
    };
    for (const QString& line : lines) {
        auto* l = new QLabel(line, this);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}
