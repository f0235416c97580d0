/*
 * The main MDI window. Its constructor builds a top panel (a scrolling banner with Reset Grid and
 * Login buttons), an MDI area with a background picture, a four-label status bar, and a menu bar
 * built from MenuCatalog. A menu entry either runs a named command or opens a window through
 * WindowRegistry, but first offers the logon when the data module has no session. FormCreate runs
 * the logon, reopens the user datasets, fills the status bar and banner, checks the release and
 * starts the inactivity watch. Each failure clears the display or emits terminateRequested. The
 * window commands are enabled only while sub-windows exist.
 */
#include "app/PembelianFrm.h"

#include "app/AboutBox.h"
#include "app/GantiPasswordDlg.h"
#include "app/InactivityWatch.h"
#include "app/Logon.h"
#include "app/MyColorFrm.h"
#include "app/ShellRules.h"
#include "app/WindowRegistry.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "widgets/RecordViewDialog.h"
#include "widgets/ScrollText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor. The destructor clears it only while it still points to that instance.
TPembelianFrm* PembelianFrm = nullptr;

namespace {

const QString Caption = QStringLiteral("Aplikasi - PRODUKSI 1 - PT. MERTALANA");

// The client area: the background picture stretched over it, grey where there is none.
class BackgroundMdiArea : public QMdiArea {
public:
    explicit BackgroundMdiArea(QWidget* parent) : QMdiArea(parent) {
        setBackground(QColor(128, 128, 128));
        // The picture is loaded once. With no data module or no file, m_picture stays null and the
        // grey background set above is used.
        if (DMFrm)
            m_picture.load(DMFrm->AppPath + QStringLiteral("Images/BACKGROUND.png"));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // A null picture leaves painting to the base class, which draws the grey background.
        if (m_picture.isNull()) {
            QMdiArea::paintEvent(event);
            return;
        }
        QPainter p(viewport());
        // The picture is stretched to the whole viewport rather than tiled, so its proportions
        // follow the window size.
        p.drawPixmap(viewport()->rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

TPembelianFrm::TPembelianFrm(QWidget* parent) : QMainWindow(parent) {
    PembelianFrm = this;
    setObjectName(QStringLiteral("PembelianFrm"));
    setWindowTitle(Caption);
    // The executable's modification time is read once. It feeds the application status panel and
    // the release check in FormCreate.
    m_exeTime = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    // buildPanel adds the panel to the central layout before the MDI area is added, so the panel
    // sits above it. It needs the central QVBoxLayout set up just before.
    buildPanel();
    m_mdi = new BackgroundMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    layout->addWidget(m_mdi, 1);
    // Child add and remove events on the viewport are caught in eventFilter, so the window
    // commands also follow sub-windows opening and closing.
    m_mdi->viewport()->installEventFilter(this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { updateWindowActions(); });

    buildStatusBar();
    buildMenus();
    // This must come after buildMenus, because it looks the window commands up in m_actions, which
    // buildMenus fills.
    updateWindowActions();

    m_inactivity = new InactivityWatch(this);
    // An inactivity timeout disconnects the session and ends the program through LogoutUser.
    connect(m_inactivity, &InactivityWatch::timedOut, this, &TPembelianFrm::LogoutUser);
}

TPembelianFrm::~TPembelianFrm() {
    if (PembelianFrm == this)
        PembelianFrm = nullptr;
}

void TPembelianFrm::buildPanel() {
    auto* panel = new QWidget(centralWidget());
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    panel->setPalette(pal);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    m_banner = new ScrollText(panel);
    m_banner->setObjectName(QStringLiteral("LMDScrollText1"));
    m_banner->setMinimumHeight(34);
    row->addWidget(m_banner, 1);
    m_btnResetGrid = new QPushButton(QStringLiteral("Reset Grid"), panel);
    m_btnResetGrid->setObjectName(QStringLiteral("SpeedButton2"));
    m_btnLogin = new QPushButton(QStringLiteral("&Login"), panel);
    m_btnLogin->setObjectName(QStringLiteral("BtnLogin"));
    for (QPushButton* b : {m_btnResetGrid, m_btnLogin}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(34);
        row->addWidget(b);
    }
    connect(m_btnResetGrid, &QPushButton::clicked, this, &TPembelianFrm::resetGrid);
    connect(m_btnLogin, &QPushButton::clicked, this, &TPembelianFrm::login);
    // The cast relies on the constructor having given the central widget a QVBoxLayout.
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(panel);
}

void TPembelianFrm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Each panel draws its own sunken frame.
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    // This creates four labels, Panel0 to Panel3. FormCreate writes to indexes 0 to 3, so the
    // count must stay at least four.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("Panel%1").arg(i));
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        l->setContentsMargins(4, 1, 4, 1);
        if (i < 3) {
            l->setFixedWidth(300);
            bar->addWidget(l);
        } else {
            // The last panel takes the rest of the bar, at least 50 pixels.
            l->setMinimumWidth(50);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bar->addWidget(l, 1);
        }
        m_panels.append(l);
    }
}

QLabel* TPembelianFrm::statusPanel(int index) const {
    // QList::value gives nullptr for an index outside 0 to 3.
    return m_panels.value(index);
}

QAction* TPembelianFrm::menuAction(const QString& componentName) const {
    // Gives nullptr for a name that buildMenus never registered.
    return m_actions.value(componentName);
}

// --- menu -----------------------------------------------------------------------------------

void TPembelianFrm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Top-level menus get accelerators chosen among themselves only. Each submenu level chooses
    // its own in addMenuElements.
    const QList<const MenuCatalog::Entry*> top = MenuCatalog::children(QString());
    QStringList captions;
    for (const auto* e : top)
        captions << e->caption;
    // Alt+L belongs to the "&Login" button beside the banner.
    const QStringList texts = MenuCatalog::withAccelerators(captions, QStringLiteral("L"));
    for (qsizetype i = 0; i < top.size(); ++i) {
        QMenu* menu = bar->addMenu(texts[i]);
        menu->setObjectName(top[i]->componentName + QStringLiteral("Menu"));
        menu->menuAction()->setObjectName(top[i]->componentName);
        menu->menuAction()->setVisible(!top[i]->hidden);
        // The menu's own action is registered under the component name, like every other element,
        // so menuAction can find menus as well as entries.
        m_actions.insert(top[i]->componentName, menu->menuAction());
        addMenuElements(menu, top[i]->componentName);
    }
    // The catalog's top-level "Window1" menu carries the list of open windows. The list is rebuilt
    // each time the menu is about to open.
    m_windowMenu = m_actions.value(QStringLiteral("Window1"))->menu();
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TPembelianFrm::fillWindowList);
}

void TPembelianFrm::addMenuElements(QMenu* menu, const QString& parent) {
    const QList<const MenuCatalog::Entry*> items = MenuCatalog::children(parent);
    QStringList captions;
    for (const auto* e : items)
        captions << (e->kind == MenuCatalog::Kind::Separator || e->hidden ? QString() : e->caption);
    const QStringList shown = MenuCatalog::withAccelerators(captions);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const MenuCatalog::Entry& e = *items[i];
        // Hidden entries get no accelerator of their own: they are never seen.
        const QString text = e.hidden ? e.caption : shown[i];
        QAction* action = nullptr;
        switch (e.kind) {
        case MenuCatalog::Kind::Separator:
            action = menu->addSeparator();
            break;
        case MenuCatalog::Kind::Menu: {
            QMenu* sub = menu->addMenu(text);
            sub->setObjectName(e.componentName + QStringLiteral("Menu"));
            action = sub->menuAction();
            // This recursion builds submenus depth first. Each call collects its own siblings, so
            // accelerators are unique only within one menu.
            addMenuElements(sub, e.componentName);
            break;
        }
        case MenuCatalog::Kind::Entry:
            action = menu->addAction(text);
            connect(action, &QAction::triggered, this,
                    [this, entry = &e, action] { runEntry(*entry, action); });
            break;
        }
        action->setObjectName(e.componentName);
        // Hidden elements still get an action in m_actions, so code can find them by component
        // name.
        action->setVisible(!e.hidden);
        m_actions.insert(e.componentName, action);
    }
}

void TPembelianFrm::runEntry(const MenuCatalog::Entry& entry, QAction* action) {
    // Hidden entries keep their handlers; their actions are never shown, so only code reaches
    // them.
    if (entry.isCommand()) {
        // Commands skip the session check, so Login1 and Keluar1 work while disconnected.
        // gantiPassword and infoGlobal check the session themselves.
        runCommand(entry.componentName);
        return;
    }
    // A window without a session would open empty and do nothing: say so and offer the logon.
    if (DMFrm && !DMFrm->isConnected()) {
        if (!Messages::askYesNo(notConnectedText()))
            return;
        login();
        // login refuses while any sub-window is open, and the logon may be cancelled or fail, so
        // the session is checked again.
        if (!DMFrm->isConnected())
            return;
    }
    WindowRegistry::open(entry, action->text(), m_mdi);
    updateWindowActions();
}

void TPembelianFrm::runCommand(const QString& name) {
    // Dispatch is by component name. Any name not listed, such as Backup1, does nothing. The names
    // "ile1" and "ileHorizontally1" are used as they stand.
    if (name == QLatin1String("InfoGlobal1"))
        infoGlobal();
    else if (name == QLatin1String("GantiPassword1"))
        gantiPassword();
    else if (name == QLatin1String("Login1"))
        login();
    else if (name == QLatin1String("Keluar1"))
        close();
    else if (name == QLatin1String("About1"))
        about();
    else if (name == QLatin1String("Cascade1"))
        m_mdi->cascadeSubWindows();
    else if (name == QLatin1String("ile1"))
        tileVertically();
    else if (name == QLatin1String("ileHorizontally1"))
        tileHorizontally();
    else if (name == QLatin1String("Close1"))
        m_mdi->closeActiveSubWindow();
    // Backup1: nothing.
}

QString TPembelianFrm::notConnectedText() {
    return QStringLiteral("Belum terhubung ke database. Login sekarang ?");
}

void TPembelianFrm::updateWindowActions() {
    const bool any = !m_mdi->subWindowList().isEmpty();
    // Actions that the catalog does not contain are skipped.
    for (const char* name : {"Cascade1", "ile1", "ileHorizontally1", "Close1"})
        if (QAction* a = m_actions.value(QLatin1String(name)))
            a->setEnabled(any);
}

void TPembelianFrm::fillWindowList() {
    // The previous list is removed with deleteLater rather than deleted at once, because this runs
    // from the menu's aboutToShow.
    for (QAction* a : std::as_const(m_windowListActions)) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    // This also refreshes the window commands each time the menu opens.
    updateWindowActions();
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        QString title = w->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // For example, a third window titled "A&B" shows as "&3 A&&B": Alt+3 picks it and the
        // ampersand appears literally. From the tenth window on there is no accelerator, as in "10
        // Title".
        QAction* a = m_windowMenu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                                    : QStringLiteral("%1 %2").arg(n).arg(title));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        // QPointer makes a click on the entry of a window closed since the menu was built do
        // nothing.
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(w)] {
            if (sub)
                m_mdi->setActiveSubWindow(sub);
        });
        m_windowListActions << a;
    }
}

bool TPembelianFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdi->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        QTimer::singleShot(0, this, &TPembelianFrm::updateWindowActions);
    return QMainWindow::eventFilter(watched, event);
}

void TPembelianFrm::tileVertically() {
    // Side by side, each window the full height.
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    QList<QMdiSubWindow*> shown;
    // Minimized windows stay where they are and are not counted.
    for (QMdiSubWindow* w : windows)
        if (!w->isMinimized())
            shown << w;
    if (shown.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    // Integer division: a viewport 1000 wide with 3 windows gives each window 333 pixels at x 0,
    // 333 and 666, leaving 1 pixel unused at the right.
    const int width = area.width() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        // showNormal comes first, so a maximized window accepts the geometry set next.
        shown[i]->showNormal();
        shown[i]->setGeometry(i * width, 0, width, area.height());
    }
}

void TPembelianFrm::tileHorizontally() {
    // One above the other, each window the full width.
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : windows)
        if (!w->isMinimized())
            shown << w;
    if (shown.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    // For example, a viewport 700 high with 2 windows places each at height 350, at y 0 and 350.
    const int height = area.height() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(0, i * height, area.width(), height);
    }
}

// --- logon ----------------------------------------------------------------------------------

TPembelianFrm::LogonResult TPembelianFrm::FormCreate() {
    // Without a data module nothing is shown and the result is Cancelled.
    if (!DMFrm)
        return LogonResult::Cancelled;
    // 1-2. The logon dialog (the password is never kept). Cancel leaves the window as it is.
    const TDMFrm::LogonOutcome outcome = Logon::run(*DMFrm, this);
    if (outcome != TDMFrm::LogonOutcome::Accepted) {
        // A cancelled dialog clears the display only when no session is left. An existing session
        // keeps its display.
        if (!DMFrm->isConnected())
            showDisconnected();
        return LogonResult::Cancelled;
    }
    // 3. A dialog that succeeded without a session ends the program.
    if (!DMFrm->isConnected()) {
        terminate();
        return LogonResult::Terminated;
    }
    // 4. The data module's after-logon reads have run; now the main window's own.
    for (DataSet* ds : {DMFrm->QHak_jam, DMFrm->QUserTime, DMFrm->QUser, DMFrm->QDateTime}) {
        ds->close();
        if (!ds->open()) {
            Messages::databaseError(ds->lastError());
            DMFrm->disconnectSession();
            showDisconnected();
            return LogonResult::Cancelled;
        }
    }
    // 5-6. Status bar.
    const QDateTime vnow = DMFrm->QDateTime->value(QStringLiteral("VNOW")).toDateTime();
    m_panels[0]->setText(ShellRules::userPanel(DMFrm->logonUserName(), DMFrm->databaseName()));
    // Panel 1 is emptied on every successful logon.
    m_panels[1]->clear();
    m_panels[2]->setText(ShellRules::applicationPanel(m_exeTime));
    m_panels[3]->setText(ShellRules::loginPanel(vnow));
    // 7. Banner.
    showBanner(DMFrm->QMyInfo->text(QStringLiteral("MYINFO")), vnow,
               DMFrm->QMyInfo->value(QStringLiteral("TGL_BANNER")));
    // 8. Release check.
    if (const auto message =
            ShellRules::releaseCheck(DMFrm->QUser->text(QStringLiteral("IUPDATE")), m_exeTime,
                                     DMFrm->QMyInfo->value(QStringLiteral("TGL_APLIKASI")))) {
        // Any message from the release check is shown, and then the program ends.
        Messages::info(*message);
        terminate();
        return LogonResult::Terminated;
    }
    // 9. The inactivity logout, with the full interval.
    m_inactivity->start();
    return LogonResult::Connected;
}

void TPembelianFrm::showBanner(const QString& text, const QDateTime& now,
                               const QVariant& tglBanner) {
    // Scrolling is switched off before the text changes. It is switched back on only when
    // bannerScrolls accepts the text, the time and TGL_BANNER.
    m_banner->setScrolling(false);
    m_banner->setText(text);
    m_banner->setScrolling(ShellRules::bannerScrolls(text, now, tglBanner));
}

void TPembelianFrm::showDisconnected() {
    m_inactivity->stop();
    for (QLabel* l : std::as_const(m_panels))
        l->clear();
    // An empty text, an invalid time and a null date leave the banner blank.
    showBanner(QString(), QDateTime(), QVariant());
}

void TPembelianFrm::terminate() {
    m_inactivity->stop();
    // The window does not close itself. Whatever is connected to terminateRequested ends the
    // program.
    emit terminateRequested();
}

void TPembelianFrm::LogoutUser() {
    // The watch is stopped first, so it cannot fire again while the message is shown.
    m_inactivity->stop();
    if (DMFrm)
        DMFrm->disconnectSession();
    Messages::info(QStringLiteral("Aplikasi PRODUKSI SATU telah ditinggalkan selama 60 menit, "
                                  "sistem otomatis logout."));
    terminate();
}

// --- commands -------------------------------------------------------------------------------

void TPembelianFrm::login() {
    // The logon runs only when no sub-window is open. The Reset Grid path also goes through this
    // check.
    if (!m_mdi->subWindowList().isEmpty()) {
        Messages::info(QStringLiteral("Tutup dulu semua Form !"));
        return;
    }
    // The result is not used, because FormCreate updates the display and requests termination
    // itself.
    FormCreate();
}

void TPembelianFrm::gantiPassword() {
    if (!DMFrm || !DMFrm->isConnected()) {
        Messages::info(QStringLiteral("Silahkan Login dulu !"));
        return;
    }
    GantiPasswordDlg dialog(this);
    dialog.exec();
}

void TPembelianFrm::infoGlobal() {
    if (!DMFrm || !DMFrm->isConnected()) {
        Messages::info(QStringLiteral("Silahkan Login dulu !"));
        return;
    }
    DataSet* info = DMFrm->QMyInfo;
    // The set is reopened so the dialog shows the current stored row.
    info->close();
    if (!info->open()) {
        Messages::databaseError(info->lastError());
        return;
    }
    RecordViewDialog dialog(info,
                            {{QStringLiteral("MYINFO"), QStringLiteral("INFO BANNER"), 50},
                             {QStringLiteral("TGL_BANNER"), QStringLiteral("TGL BANNER")},
                             {QStringLiteral("TGL_FINISH"), QStringLiteral("TGL FINISH")},
                             {QStringLiteral("TGL_APLIKASI"), QStringLiteral("TGL APLIKASI")}},
                            this);
    dialog.setObjectName(QStringLiteral("wwRecordViewDialog1"));
    dialog.setWindowTitle(QStringLiteral("Info Aplikasi dan Banner"));
    dialog.exec();
    // The banner shows what was saved, by the server's clock of the save.
    if (DMFrm->QTime->isOpen())
        showBanner(info->text(QStringLiteral("MYINFO")),
                   DMFrm->QTime->value(QStringLiteral("JAM")).toDateTime(),
                   info->value(QStringLiteral("TGL_BANNER")));
}

void TPembelianFrm::about() {
    AboutBox box(this);
    box.exec();
}

void TPembelianFrm::resetGrid() {
    TMyColorFrm dialog(this);
    // Only an accepted dialog, meaning the reset ran, leads to the message and a new logon. Any
    // other close leaves everything as it was.
    if (dialog.exec() == QDialog::Accepted) {
        Messages::info(TMyColorFrm::doneText());
        login();
    }
}
