#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace acctkeeper {

// The wait window shown, without blocking, while a long server statement
// runs; created once at start-up and kept.
class TFrmProgress : public QDialog
{
public:
    explicit TFrmProgress(QWidget *parent = nullptr);

    // Sets the label, shows the window at its place and lets it paint before
    // the caller's work blocks the event loop.
    void showHint(const QString &hint);

    QLabel *LabHint = nullptr;
    QProgressBar *Animate1 = nullptr;

private:
    void buildUi();
};

// The one wait window of the program (none before start-up made it).
TFrmProgress *FrmProgress();
void setFrmProgress(TFrmProgress *form);

// Shows the wait window with hint for as long as it lives; closes it however
// the work ends.
class WaitWindow
{
public:
    explicit WaitWindow(const QString &hint);
    ~WaitWindow();
    WaitWindow(const WaitWindow &) = delete;
    WaitWindow &operator=(const WaitWindow &) = delete;
};

} // namespace acctkeeper
