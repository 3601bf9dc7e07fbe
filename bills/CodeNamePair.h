#pragma once

// A code edit of a bill head with the read-only name edit laid over it:
// entering shows the code, leaving resolves it and shows the name again, and
// entering the name edit hands the focus back to the code edit.

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QStackedLayout;
class QToolButton;
class QWidget;

class TCodeNamePair : public QObject
{
    Q_OBJECT
public:
    // Builds "Edit_" + role and "Edit_" + role + "Name" in one cell of parent,
    // and the lookup button named buttonName beside them.
    TCodeNamePair(QWidget *parent, const QString &role, const QString &buttonName);

    QWidget *cell() const { return m_cell; }
    QLineEdit *code() const { return m_code; }
    QLineEdit *name() const { return m_name; }
    QToolButton *button() const { return m_button; }

    void showCode();
    void showName();
    bool showsName() const;
    void setVisible(bool visible);

    // What leaving the code edit does; also run by EditNameUpdate.
    std::function<void()> onExit;
    // The lookup: F5, a double click or the button.
    std::function<void()> onLookup;
    // Enter in the code edit; returns true when it used the key.
    std::function<bool()> onEnter;

    // Sets onExit and onLookup; Enter on an empty code runs the lookup too.
    void handle(std::function<void()> exitHandler, std::function<void()> lookup);

    // Runs onExit unless it is running already.
    void exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_cell = nullptr;
    QStackedLayout *m_stack = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QToolButton *m_button = nullptr;
    bool m_exiting = false;
    bool m_codeWanted = false; // the exit itself sent the user back to the code
    bool m_switching = false; // the name is being shown: the focus it takes is no entering
};
