#pragma once

// What every GSP register window shares: the title line with the shop and
// number labels, the button row in its fixed order, the three states, the
// operation log and the print hand-over.

#include "gsp/GspPrint.h"

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TKvPanel;

enum class GspState { New, Viewing, Editing };

class TGspFrame : public QDialog
{
    Q_OBJECT
public:
    explicit TGspFrame(QWidget *parent = nullptr);
    ~TGspFrame() override;

    // Set by the opener before the window is shown.
    int GspKind = 0;
    QString GspTitle;
    QString GspType;

    QLabel *LblTitle = nullptr;
    QLabel *LblShop = nullptr;
    QLabel *LblNumber = nullptr;
    QLabel *LblDate = nullptr;
    TKvPanel *PnlFind = nullptr;
    TKvPanel *PnlAdd = nullptr;
    TKvPanel *PnlEdit = nullptr;
    TKvPanel *PnlDel = nullptr;
    TKvPanel *PnlOk = nullptr;
    TKvPanel *PnlClose = nullptr;
    TKvPanel *PnlHelp = nullptr;
    TKvPanel *PnlPrint = nullptr;

    GspState State() const { return m_state; }
    bool RecordLoaded() const { return m_state != GspState::New; }
    QString CurrentNumber() const { return m_number; }
    int CurrentShop() const { return m_shop; }
    int LogRowId() const { return m_logId; }

protected:
    // The window's own part between the title line and the buttons.
    QVBoxLayout *body() const { return m_body; }
    void setHelpCaption(const QString &caption);

    // Shows the number, remembers the record's shop and shows the shop
    // label when that is not the working shop.
    void showRecord(const QString &number, int shop, const QString &date);
    void showNewNumber(const QString &number);
    void setState(GspState state);
    // Writes the log row ("<GSP管理>" + title) once; stamped on close.
    void beginLog(const QString &title);
    // Runs work guarded; a failure shows its message and returns false.
    static bool attempt(const std::function<void()> &work);
    void printRecord(GspPrintOrder order);
    void showHelpContext(int context);

    virtual void FormShow() = 0;
    virtual void PnlFindClick() = 0;
    virtual void PnlAddClick() = 0;
    virtual void PnlEditClick() = 0;
    virtual void PnlDelClick() = 0;
    virtual void PnlOkClick() = 0;
    virtual void PnlHelpClick() = 0;
    virtual void PnlPrintClick() = 0;
    // May the window close now? Asks where the window has a question.
    virtual bool FormCloseQuery() { return true; }
    // Drops what the window made (its scratch table); runs once, also after errors.
    virtual void FormClose() { }
    // The state changed: enable the window's own fields.
    virtual void stateChanged() { }

    void showEvent(QShowEvent *event) override;

public:
    void done(int result) override;
    void PnlCloseClick();
    void ClickFind() { PnlFindClick(); }
    void ClickAdd() { PnlAddClick(); }
    void ClickEdit() { PnlEditClick(); }
    void ClickDel() { PnlDelClick(); }
    void ClickOk() { PnlOkClick(); }
    void ClickPrint() { PnlPrintClick(); }

protected:
    // Runs FormClose and stamps the log row, once; derived windows call it
    // from their destructors too, while their own parts still exist.
    void closeDown();

private:
    void buildFrame();

    QVBoxLayout *m_body = nullptr;
    GspState m_state = GspState::New;
    QString m_number;
    int m_shop = 0;
    int m_logId = -1;
    bool m_shown = false;
    bool m_closed = false;
};
