#pragma once

#include "app/MenuCatalog.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>

class InactivityWatch;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class ScrollText;

// The MDI main window of the client: menu, banner, status bar, logon and re-logon, the
// inactivity logout. Constructing it shows nothing modal; main() runs FormCreate() (the logon
// sequence) right after.
class TPembelianFrm : public QMainWindow {
    Q_OBJECT
public:
    enum class LogonResult { Connected, Cancelled, Terminated };

    explicit TPembelianFrm(QWidget* parent = nullptr);
    ~TPembelianFrm() override;

    // The logon sequence, at start and at every re-logon: the logon dialog, the after-logon
    // reads, status bar, banner, release check and the inactivity timer. Cancelled: the dialog
    // was cancelled or the session could not be loaded; the window stays, connected only if it
    // was before and no attempt was made. Terminated: the program must end
    // (terminateRequested() was emitted).
    LogonResult FormCreate();

    // Commands.
    void login(); // refused while a child window is open
    void gantiPassword();
    void infoGlobal(); // the banner editor
    void about();
    void resetGrid();  // the Reset Grid window, modal
    void LogoutUser(); // the inactivity timer's handler
    void tileVertically();
    void tileHorizontally();

    QMdiArea* mdiArea() const { return m_mdi; }
    ScrollText* banner() const { return m_banner; }
    QLabel* statusPanel(int index) const;
    QPushButton* loginButton() const { return m_btnLogin; }
    QPushButton* resetGridButton() const { return m_btnResetGrid; }
    InactivityWatch* inactivityWatch() const { return m_inactivity; }
    // The menu action of a catalogue element (separators and menus included), or nullptr.
    QAction* menuAction(const QString& componentName) const;

    // The executable's modification time, the release date of the running program. Tests set
    // another one.
    QDateTime executableTime() const { return m_exeTime; }
    void setExecutableTime(const QDateTime& time) { m_exeTime = time; }

    // Asked when a window is opened without a session (Yes runs the logon).
    static QString notConnectedText();

    // Enables the window actions while a child window exists.
    void updateWindowActions();

signals:
    // The program must end (release check, inactivity logout). main() quits on it.
    void terminateRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void buildStatusBar();
    void buildMenus();
    void addMenuElements(QMenu* menu, const QString& parent);
    void runEntry(const MenuCatalog::Entry& entry, QAction* action);
    void runCommand(const QString& componentName);
    void fillWindowList();
    void showBanner(const QString& text, const QDateTime& now, const QVariant& tglBanner);
    void terminate();
    void showDisconnected();

    QMdiArea* m_mdi = nullptr;
    ScrollText* m_banner = nullptr;
    QPushButton* m_btnResetGrid = nullptr;
    QPushButton* m_btnLogin = nullptr;
    QList<QLabel*> m_panels;
    QHash<QString, QAction*> m_actions;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    InactivityWatch* m_inactivity = nullptr;
    QDateTime m_exeTime;
};

// The main window of the running program (nullptr before it is created).
extern TPembelianFrm* PembelianFrm;
