#pragma once

#include "admin/DataExchange.h"
#include "core/FormHelpers.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The frame both exchange wizards share: borderless, a title, pages, the
// buttons 上一步 / 下一步 (完成 on the last page) / 退出 / 帮助, and the list of
// TableInfo rows whose ticks and files the user chooses.
class TExchangeWizard : public QDialog
{
    Q_OBJECT
public:
    QStackedWidget *pages() const { return Pages; }
    QTableWidget *tableList() const { return GridTables; }
    QPushButton *nextButton() const { return BtnNext; }
    QPushButton *priorButton() const { return BtnPrior; }
    // Toggles the tick of the list's current row (double click on 选中, Space).
    void ToggleCurrentRow();
    void LoadTableList();

protected:
    TExchangeWizard(const QString &title, const QString &fileTitle, int helpContext);
    void done(int result) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    QWidget *addTextPage(const QStringList &lines);
    QWidget *addListPage(const QStringList &lines);
    int pageCount() const;
    exchange::Prompts prompts();
    // The file a double click on the file column asks for; empty on cancel.
    virtual QString askFileName(const QString &current) = 0;
    // Next on the page shown; returns false to stay on it.
    virtual bool leavePage(int page) = 0;
    virtual void finish() = 0;

private:
    void buildFrame(const QString &title, const QString &fileTitle);
    void NextClick();
    void PriorClick();
    void GridDblClick(int row, int column);
    bool FormKeyDown(QKeyEvent *event);

    QStackedWidget *Pages = nullptr;
    QTableWidget *GridTables = nullptr;
    QPushButton *BtnPrior = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnQuit = nullptr;
    QPushButton *BtnHelp = nullptr;
    int m_helpContext;
    int m_logId = 0;
    bool m_closed = false;
    WindowDrag m_drag;
};
