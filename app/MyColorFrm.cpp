/*
 * A modal dialog with one button that resets the grid appearance. The constructor reads the four
 * grid colours from the "Grid Default" group of the per-user key, each falling back to its
 * GridColors default. Clicking the button runs resetGrid(), which clears the whole key, passes
 * those colours to the data module, deletes the layout and column files, and accepts the dialog.
 * The colours are read at creation, before any reset, so they are still available after the key
 * has been emptied.
 */
#include "app/MyColorFrm.h"

#include "data/DMFrm.h"

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

std::unique_ptr<QSettings> TMyColorFrm::userKey() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("produksi"));
}

QString TMyColorFrm::doneText() {
    return QStringLiteral("Reset Selesai, Silahkan Login Ulang Aplikasi Produksi1 - PT. Mertalana");
}

TMyColorFrm::TMyColorFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MyColorFrm"));
    setWindowTitle(QStringLiteral("Reset Grid"));
    setModal(true);
    m_reset = new QPushButton(QStringLiteral("&Reset Grid"), this);
    m_reset->setObjectName(QStringLiteral("BtnReset"));
    m_reset->setMinimumSize(160, 40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reset);
    connect(m_reset, &QPushButton::clicked, this, &TMyColorFrm::resetGrid);

    // The key object lives only for this constructor, and its group is closed before the object is
    // dropped.
    const auto key = userKey();
    key->beginGroup(QStringLiteral("Grid Default"));
    m_colors.vclGridEdit =
        key->value(QStringLiteral("vclGridEdit"), GridColors::DefaultEdit).toInt();
    m_colors.vclGridEditFont =
        key->value(QStringLiteral("vclGridEditFont"), GridColors::DefaultEditFont).toInt();
    m_colors.vclGridRead =
        key->value(QStringLiteral("vclGridRead"), GridColors::DefaultRead).toInt();
    m_colors.vclGridReadFont =
        key->value(QStringLiteral("vclGridReadFont"), GridColors::DefaultReadFont).toInt();
    key->endGroup();
}

void TMyColorFrm::resetGrid() {
    {
        // The block ends the key object right after the clear. sync writes the emptied key out at
        // once, before the files are touched.
        const auto key = userKey();
        key->clear();
        key->sync();
    }
    // Without a data module the key is still cleared and the dialog still accepted. Only the
    // colours and the two files are skipped.
    if (DMFrm) {
        DMFrm->setGridColors(m_colors);
        QFile::remove(DMFrm->LayoutIni);
        QFile::remove(DMFrm->ColumnIni);
    }
    accept();
}
