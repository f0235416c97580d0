/*
 * Sets up the user-rights window on top of AdminForm: the list of users with their division name,
 * the user record, and the user's rights rows, whose menu names are looked up in the entries of
 * the user's type. Lookup dialogs fill in the type and the division. Before a save, recordValid
 * checks the name, the type and the division against the type list and the shared division set.
 * Two extra buttons call server functions: one adds rights rows to the user, the other creates a
 * login from the name and a password typed twice. After each save of the record, the afterPost
 * hook re-reads the type's menu entries and the user's rows.
 */
#include "access/HakMenuFrm.h"

#include "access/RightsGrid.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

// --- the first password --------------------------------------------------------------------

BuatUserDialog::BuatUserDialog(const QString& userName, QWidget* parent)
    : QDialog(parent), m_password(new QLineEdit(this)), m_repeat(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Buat User"));
    for (QLineEdit* e : {m_password, m_repeat}) {
        e->setEchoMode(QLineEdit::Password);
        // Besides hiding the echo, these hints ask input methods not to predict or remember what
        // is typed.
        e->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    }
    m_password->setObjectName(QStringLiteral("EdPassword"));
    m_repeat->setObjectName(QStringLiteral("EdUlangPassword"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nama User"), new QLabel(userName, this));
    form->addRow(QStringLiteral("Password"), m_password);
    form->addRow(QStringLiteral("Ulangi Password"), m_repeat);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &BuatUserDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The typed text is cleared from both editors before the dialog goes away.
BuatUserDialog::~BuatUserDialog() {
    m_password->clear();
    m_repeat->clear();
}

QString BuatUserDialog::password() const {
    return m_password->text();
}

// Empty or mismatched entries keep the dialog open; a mismatch clears only the repeat field, so
// the first entry can be kept.
void BuatUserDialog::accept() {
    if (m_password->text().isEmpty()) {
        Messages::warning(QStringLiteral("Password harus diisi !"));
        m_password->setFocus();
        return;
    }
    if (m_password->text() != m_repeat->text()) {
        Messages::warning(QStringLiteral("Password tidak sama !"));
        m_repeat->clear();
        m_repeat->setFocus();
        return;
    }
    // accepted is emitted only after both checks have passed.
    QDialog::accept();
}

// --- the window ----------------------------------------------------------------------------

THakMenuFrm::THakMenuFrm(QWidget* parent)
    : AdminForm(QStringLiteral("Hak Menu"), QStringLiteral("VUSER"), parent) {
    setObjectName(QStringLiteral("THakMenuFrm"));
    // The extra data sets use the same connection as the base window's data sets.
    const QSqlDatabase db = QMaster->database();

    // Users without a division are listed as well: an inner join would hide them from the only
    // window that can correct them.
    QBrowse->setSql(QStringLiteral("select a.*, b.nama_divisi as keterangan "
                                   "from korvan_db3.vuser a "
                                   "left join korvan_db3.divisi b on a.kd_div = b.kd_div :vorder"));
    // The list's order is a substitution; sortBrowse replaces it and re-reads the list.
    QBrowse->setSubstitution(QStringLiteral("vorder"),
                             SqlFragment::orderBy(QStringLiteral("a.vuser")));

    // The master fetches one user, with :vuser taken from the list's current row through the
    // master link.
    QMaster->setSql(QStringLiteral("select a.* from korvan_db3.vuser a where a.vuser = :vuser"));
    QMaster->setUpdateTable(QStringLiteral("korvan_db3.vuser"), QStringLiteral("vuser"));
    // A record without VUSER is refused by the data set itself.
    QMaster->field(QStringLiteral("VUSER")).required = true;

    // The full type list is read once and used for the Keterangan label, the type check and the
    // lookup.
    QTipe = new DataSet(db, this);
    QTipe->setObjectName(QStringLiteral("QTipe"));
    QTipe->setSql(
        QStringLiteral("select a.tipe, a.keterangan from korvan_db3.menu_tipe a order by a.tipe"));
    QTipe->setReadOnly(true);
    QTipe->field(QStringLiteral("TIPE")).displayWidth = 16;
    QTipe->field(QStringLiteral("KETERANGAN")).displayWidth = 50;

    // The menu names of the user's type; the user's rows find theirs by IMENU.
    QMenu = new DataSet(db, this);
    QMenu->setObjectName(QStringLiteral("QMenu"));
    QMenu->setSql(
        QStringLiteral("select a.* from korvan_db3.menu_tipe_detail a where a.tipe = :tipe"));
    QMenu->setReadOnly(true);
    // The menu entries follow the record's TIPE, so they change when a record of another type is
    // shown.
    QMenu->setMaster(QMaster, QStringLiteral("TIPE"), QStringLiteral("tipe"));

    QDetail->setSql(QStringLiteral("select a.* from korvan_db3.vuser_menu a "
                                   "where a.vuser = :vuser order by a.imenu"));
    // Rights rows are updated through their own key, ivuser_menu, not through the user's name.
    QDetail->setUpdateTable(QStringLiteral("korvan_db3.vuser_menu"), QStringLiteral("ivuser_menu"));
    QDetail->setMaster(QMaster, QStringLiteral("VUSER"), QStringLiteral("vuser"));
    // NAMA_MENU and LVL are not stored in the rights row; they are looked up in QMenu by IMENU.
    QDetail->addLookupField(QStringLiteral("NAMA_MENU"), QStringLiteral("IMENU"), QMenu,
                            QStringLiteral("IMENU"), QStringLiteral("NAMA_MENU"));
    QDetail->addLookupField(QStringLiteral("LVL"), QStringLiteral("IMENU"), QMenu,
                            QStringLiteral("IMENU"), QStringLiteral("LVL"));
    RightsGrid::addMenuNameField(*QDetail);
    // A saved change of type changes the user's rows on the server: read them again.
    QMaster->events.afterPost = [this](DataSet&) { reloadRights(); };

    // The lookup buttons and labels are created before bindLine, so they can be passed as extras
    // on the editors' rows.
    BtnTipe = new QToolButton(this);
    BtnTipe->setObjectName(QStringLiteral("BtnTipe"));
    BtnTipe->setText(QStringLiteral("..."));
    LblKeterangan = new QLabel(this);
    LblKeterangan->setObjectName(QStringLiteral("LblKeterangan"));
    BtnDivisi = new QToolButton(this);
    BtnDivisi->setObjectName(QStringLiteral("BtnDivisi"));
    BtnDivisi->setText(QStringLiteral("..."));
    LblNamaDivisi = new QLabel(this);
    LblNamaDivisi->setObjectName(QStringLiteral("LblNamaDivisi"));

    // The length limit of 30 matches the longest name isValidUserName accepts.
    EdVuser = bindLine(QStringLiteral("VUSER"), QStringLiteral("Nama User"), 30, 32);
    EdTipe = bindLine(QStringLiteral("TIPE"), QStringLiteral("Tipe"), 16, 18, {BtnTipe});
    // A read-only label: recordShown fills it with the description of the typed type.
    recordLayout()->addRow(QStringLiteral("Keterangan"), LblKeterangan);
    EdDivisi = bindLine(QStringLiteral("KD_DIV"), QStringLiteral("Hak Divisi"), 5, 7,
                        {BtnDivisi, LblNamaDivisi});

    BtnBuatMenu = new QPushButton(QStringLiteral("&Buat Menu"), this);
    BtnBuatMenu->setObjectName(QStringLiteral("BtnBuatMenu"));
    BtnBuatUser = new QPushButton(QStringLiteral("Buat &User"), this);
    BtnBuatUser->setObjectName(QStringLiteral("BtnBuatUser"));

    // Called only after all editors exist; finishUi inserts the record panel and reads the list.
    finishUi();
    wwDBGrid2->setColumns(
        {GridColumn(QStringLiteral("VUSER"), QStringLiteral("USER"), QString(), 180),
         GridColumn(QStringLiteral("TIPE"), QStringLiteral("TIPE"), QString(), 140),
         GridColumn(QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), QString(), 300)});
    RightsGrid::setUp(*wwDBGrid1);
    // Index 0 and 1 put both buttons before the stretch and Close.
    inputButtons()->insertWidget(0, BtnBuatMenu);
    inputButtons()->insertWidget(1, BtnBuatUser);
    for (QWidget* w : {static_cast<QWidget*>(BtnTipe), static_cast<QWidget*>(BtnDivisi),
                       static_cast<QWidget*>(BtnBuatMenu), static_cast<QWidget*>(BtnBuatUser)})
        addInputOnly(w);

    connect(wwDBGrid2, &DbGrid::sortRequested, this, &THakMenuFrm::sortBrowse);
    connect(BtnTipe, &QToolButton::clicked, this, &THakMenuFrm::openTipeLookup);
    connect(BtnDivisi, &QToolButton::clicked, this, &THakMenuFrm::openDivisiLookup);
    connect(BtnBuatMenu, &QPushButton::clicked, this, &THakMenuFrm::buatMenu);
    connect(BtnBuatUser, &QPushButton::clicked, this, &THakMenuFrm::buatUser);
    // The names come from another data set: repaint when it is read again.
    connect(QMenu, &DataSet::opened, wwDBGrid1->viewport(), qOverload<>(&QWidget::update));
    // finishUi already showed the first record while QTipe was still closed, so recordShown runs
    // again here to fill the Keterangan label.
    if (!QTipe->open())
        Messages::databaseError(QTipe->lastError());
    recordShown();
}

void THakMenuFrm::recordShown() {
    // Returns early when called before the labels exist.
    if (!LblKeterangan)
        return;
    QString keterangan;
    // A blank type, or a type not in the cached list, leaves the label empty.
    if (QTipe && QTipe->isOpen() && !QMaster->isBlank(QStringLiteral("TIPE"))) {
        const int r = QTipe->find(QStringLiteral("TIPE"), QMaster->value(QStringLiteral("TIPE")));
        if (r >= 0)
            keterangan = QTipe->value(r, QStringLiteral("KETERANGAN")).toString();
    }
    LblKeterangan->setText(keterangan);
    QString divisi;
    // The division name comes from the shared QDivisi, which is opened here on first need.
    if (DMFrm && DMFrm->QDivisi && !QMaster->isBlank(QStringLiteral("KD_DIV"))) {
        if (!DMFrm->QDivisi->isOpen())
            DMFrm->QDivisi->open();
        const int r = DMFrm->QDivisi->find(QStringLiteral("KD_DIV"),
                                           QMaster->value(QStringLiteral("KD_DIV")));
        if (r >= 0)
            divisi = DMFrm->QDivisi->value(r, QStringLiteral("NAMA_DIVISI")).toString();
    }
    LblNamaDivisi->setText(divisi);
}

bool THakMenuFrm::recordValid() {
    auto refuse = [this](const QString& text, QLineEdit* edit) {
        Messages::warning(text);
        edit->setFocus();
        return false;
    };
    const QString name = QMaster->value(QStringLiteral("VUSER")).toString();
    // The name rule applies only to new or renamed users, so an existing name that breaks the rule
    // can still be saved with other changes.
    const bool renamed = QMaster->state() == DataSet::State::Insert ||
                         name != QBrowse->value(QStringLiteral("VUSER")).toString();
    if (name.isEmpty())
        return refuse(QStringLiteral("Nama User harus diisi !"), EdVuser);
    if (renamed && !isValidUserName(name))
        return refuse(userNameRuleText(), EdVuser);

    // As stored: "ADMIN " is not the type "ADMIN".
    const QString tipe = QMaster->value(QStringLiteral("TIPE")).toString();
    if (tipe.trimmed().isEmpty())
        return refuse(QStringLiteral("Tipe harus diisi !"), EdTipe);
    // A type made in "Tipe Menu" since the list was read counts too.
    if (QTipe->find(QStringLiteral("TIPE"), tipe) < 0 &&
        (!QTipe->refresh() || QTipe->find(QStringLiteral("TIPE"), tipe) < 0))
        return refuse(QStringLiteral("Tipe %1 tidak ada !").arg(tipe), EdTipe);

    const QString divisi = QMaster->value(QStringLiteral("KD_DIV")).toString();
    if (divisi.trimmed().isEmpty())
        return refuse(QStringLiteral("Hak Divisi harus diisi !"), EdDivisi);
    // Without DMFrm the division is not checked against any list.
    if (DataSet* divisions = DMFrm ? DMFrm->QDivisi : nullptr) {
        if (!divisions->isOpen() && !divisions->open()) {
            Messages::databaseError(divisions->lastError());
            return false;
        }
        if (divisions->find(QStringLiteral("KD_DIV"), divisi) < 0 &&
            (!divisions->refresh() || divisions->find(QStringLiteral("KD_DIV"), divisi) < 0))
            return refuse(QStringLiteral("Divisi %1 tidak ada !").arg(divisi), EdDivisi);
    }
    return true;
}

// --- list order ------------------------------------------------------------------------------

bool THakMenuFrm::sortBrowse(const QString& field) {
    // Only a field of the list itself can become part of the order.
    const Field* f = QBrowse->findField(field);
    if (!f)
        return false; // not a column of the list: nothing of it becomes SQL
    // Fields that are not plain data columns are refused with a message instead of being sorted.
    if (!f->isData()) {
        Messages::warning(DbGrid::sortRefusalText(field));
        return false;
    }
    // Built from the field's own name; an invalid fragment leaves the current order as it is.
    const SqlFragment order = SqlFragment::orderBy(f->name);
    if (!order.isValid())
        return false;
    QBrowse->setSubstitution(QStringLiteral("vorder"), order);
    // refreshBrowse first leaves the record, so a failed save keeps the old order.
    return refreshBrowse();
}

// --- lookups ---------------------------------------------------------------------------------

void THakMenuFrm::setLookedUp(const QString& field, const QVariant& value) {
    // The labels are refreshed even if the value was refused, so they show what QMaster actually
    // holds.
    if (!QMaster->setValue(field, value))
        Messages::databaseError(QMaster->lastError());
    recordShown();
}

bool THakMenuFrm::openTipeLookup() {
    // Needs input right and a record to write to.
    if (!hakInput() || QMaster->currentRow() < 0)
        return false;
    // Re-read so that types made since the window opened are offered too.
    if (!QTipe->refresh()) {
        Messages::databaseError(QTipe->lastError());
        return false;
    }
    auto* dialog =
        new LookupDialog(QTipe,
                         {{QStringLiteral("TIPE"), QStringLiteral("TIPE"), 0},
                          {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), 0}},
                         this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &LookupDialog::picked, this, [this](int row) {
        setLookedUp(QStringLiteral("TIPE"), QTipe->value(row, QStringLiteral("TIPE")));
    });
    // The dialog is given the record's current type.
    dialog->prepare(QMaster->value(QStringLiteral("TIPE")));
    m_activeLookup = dialog;
    // open() returns at once; the picked handler writes the chosen type later.
    dialog->open();
    return true;
}

bool THakMenuFrm::openDivisiLookup() {
    if (!hakInput() || !DMFrm || QMaster->currentRow() < 0)
        return false;
    DataSet* divisi = DMFrm->QDivisi;
    if (!divisi->isOpen() && !divisi->open()) {
        Messages::databaseError(divisi->lastError());
        return false;
    }
    auto* dialog = new LookupDialog(divisi,
                                    {{QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 0},
                                     {QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"), 0}},
                                    this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Captures the shared set so the handler reads the picked row from the same data the dialog
    // showed.
    connect(dialog, &LookupDialog::picked, this, [this, divisi](int row) {
        setLookedUp(QStringLiteral("KD_DIV"), divisi->value(row, QStringLiteral("KD_DIV")));
    });
    dialog->prepare(QMaster->value(QStringLiteral("KD_DIV")));
    m_activeLookup = dialog;
    dialog->open();
    return true;
}

// --- rights rows -----------------------------------------------------------------------------

bool THakMenuFrm::reloadRights() {
    // The binds are set from the current record before reopening; QMenu is opened first so the
    // menu names exist when the rights rows arrive.
    QMenu->setBind(QStringLiteral("tipe"), QMaster->value(QStringLiteral("TIPE")));
    QDetail->setBind(QStringLiteral("vuser"), QMaster->value(QStringLiteral("VUSER")));
    for (DataSet* ds : {QMenu, QDetail}) {
        if (!ds->open()) {
            Messages::databaseError(ds->lastError());
            return false;
        }
    }
    return true;
}

bool THakMenuFrm::buatMenu() {
    if (!hakInput())
        return false;
    if (!QMaster->isOpen() || QMaster->currentRow() < 0) {
        Messages::warning(masterErrorText());
        return false;
    }
    if (!saveMaster())
        return false;
    // Asks only when the user already has rights rows.
    if (QDetail->recordCount() > 0 &&
        !Messages::askYesNo(QStringLiteral("Menu sudah ada !, Buat baru lagi ?")))
        return false;
    // Rows for the entries of the type the user lacks (one statement, all or nothing); rights
    // already edited stay as they are.
    QSqlQuery q(QMaster->database());
    q.prepare(QStringLiteral("select korvan_db3.proc_buat_menu_user(?)"));
    q.addBindValue(QMaster->value(QStringLiteral("VUSER")));
    if (!q.exec()) {
        Messages::databaseError(q.lastError());
        return false;
    }
    // The query's result is released before the data sets are reopened on the same connection.
    q.finish();
    return reloadRights();
}

// --- the account -----------------------------------------------------------------------------

bool THakMenuFrm::isValidUserName(const QString& name) {
    // The whole string must match: a lowercase letter, then up to 29 lowercase letters, digits or
    // underscores. For example "adi_2" passes, "2adi" and "Adi" fail.
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z][a-z0-9_]{0,29}\\z"));
    return pattern.match(name).hasMatch();
}

QString THakMenuFrm::userNameRuleText() {
    return QStringLiteral(
        "Nama User hanya huruf kecil, angka dan _ (paling banyak 30, diawali huruf) !");
}

bool THakMenuFrm::buatUser() {
    if (!hakInput())
        return false;
    if (!QMaster->isOpen() || QMaster->currentRow() < 0) {
        Messages::warning(masterErrorText());
        return false;
    }
    // The name as typed, untrimmed: what is checked is exactly what becomes the account.
    const QString name = QMaster->value(QStringLiteral("VUSER")).toString();
    // Checked before anything is saved, so a name that breaks the rule leaves the record unsaved.
    if (!isValidUserName(name)) {
        Messages::warning(userNameRuleText());
        return false;
    }
    if (!saveMaster())
        return false;
    // Only one password dialog at a time: closing the old one deletes it, since it was opened with
    // WA_DeleteOnClose.
    if (m_passwordDialog)
        m_passwordDialog->close();
    auto* dialog = new BuatUserDialog(name, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The name captured here is the one that was checked and saved; the editors are cleared once
    // the account call returns.
    connect(dialog, &QDialog::accepted, this, [this, dialog, name] {
        createAccount(name, dialog->password());
        dialog->passwordEdit()->clear();
        dialog->repeatEdit()->clear();
    });
    m_passwordDialog = dialog;
    dialog->open();
    return true;
}

bool THakMenuFrm::createAccount(const QString& name, const QString& password) {
    // The server gets a verifier, never the password: nothing in its log or its statistics can
    // give the password away.
    const QString verifier = scramSha256Verifier(password);
    // An empty verifier is taken as a password with characters the verifier refuses.
    if (verifier.isEmpty()) {
        Messages::warning(
            QStringLiteral("Password hanya boleh huruf, angka dan tanda baca biasa !"));
        return false;
    }
    QSqlQuery q(QMaster->database());
    q.prepare(QStringLiteral("select korvan_db3.buat_user(?, ?)"));
    q.addBindValue(name);
    q.addBindValue(verifier);
    if (!q.exec()) {
        Messages::databaseError(q.lastError());
        return false;
    }
    // Shown only after the server function ran without error.
    Messages::info(QStringLiteral("User %1 sudah dibuat.").arg(name));
    return true;
}
