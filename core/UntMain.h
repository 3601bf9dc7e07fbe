#pragma once

#include "core/UntColor.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QWidget;

// The program's main form: the menu bar that opens every business window,
// the login state in the status bar, the operator's reminders of the day and
// the question before the program ends. Its picture area offers the same
// commands as category pictures, flow charts and shortcuts.
// The main window's help page, also what the help menu opens.
inline constexpr int MainHelpContext = 9901;

class TFrmMain : public QMainWindow, public ISchemePictureTarget
{
    Q_OBJECT
public:
    explicit TFrmMain(QWidget *parent = nullptr);
    ~TFrmMain() override;

    // Today's reminder times "HH:MM:SS" and the day they were loaded for.
    QStringList ReminderTimes;
    QString TodayText;
    // When the reminder timer last ticked (or the reminders started).
    QDateTime LastTick;
    bool FirstShowPending = true;
    int SavedPage = 0;
    bool ButtonRaised = false;
    int RaisedButton = 0;
    QString ProgramDir;

    QTimer *Timer = nullptr;
    QStackedWidget *Notebook1 = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *ImgArrow = nullptr;
    QLabel *ImageBackGround = nullptr;

    // The clock of the reminders; tests set their own.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    QString statusText(int panel) const;
    // Panels 0 to 3 from the login state.
    void WriteStatusBar();

    void HideFlowPanel();
    void RestoreFlowPanel();
    void LoadTodayReminders();
    void ShowReminder(int index);
    void TimerTimer();
    void LoadFlowButtons(int firstButton, int lastButton, int lastTitle, int firstTitle);

    // The command of item MiN, also run by the pictures and links bound to it.
    void MiClick(int number);
    QAction *menuItem(int number) const { return m_items.value(number, nullptr); }
    // Shows and hides the items by the current rights and enables those whose
    // window is registered.
    void ApplyRightsToMenu();
    // The window, Panel1 and Notebook1 in palette colour 1.
    void PaintPalette();

    void loadSchemePicture(const QString &controlName, const QString &filePath) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void buildMenu();
    void buildPictureArea();
    void FormShow();
    void runCommand(int number);
    bool openWindow(const QString &windowClass);
    void ActivateSystem();
    void CategoryClick(int k);
    void ShortcutClick(int k);
    void ShowOverview();
    void PageChange(int page);
    void raiseButton(int n, bool raised);
    void applyPictureRights();

    QList<QLabel *> m_statusPanels;
    QHash<int, QAction *> m_items;
    QHash<QString, QLabel *> m_pictures;      // by control name
    QHash<int, QLabel *> m_buttons;           // Img<n>a
    QHash<int, QLabel *> m_buttonLabels;      // Lbl<n>a
    QHash<int, QList<QWidget *>> m_bound;     // widgets bound to a menu number
    bool m_inCommand = false;
    bool m_wallpaperFromScheme = false;
};

extern TFrmMain *FrmMain;

// Creates the main window (hidden); the start-up shows it after the login.
TFrmMain *CreateMainWindow();
