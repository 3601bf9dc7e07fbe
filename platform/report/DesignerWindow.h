#pragma once

#include "platform/report/DesignerCanvas.h"
#include "platform/report/Template.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::report {

class DesignerProperties;

// A data source's fields as the picker offers them.
struct PickSource
{
    QString name;
    QStringList fields;
};

// Edits one template file: its bands, their objects and their properties,
// with a picker of the fields and variables the host offers; saves into the
// same file.
class DesignerWindow : public QDialog
{
    Q_OBJECT
public:
    // Raises TemplateError when the file cannot be read.
    explicit DesignerWindow(const QString &path, QWidget *parent = nullptr);
    ~DesignerWindow() override;

    void setPickList(const QList<PickSource> &sources, const QStringList &variables);

    QString path() const { return m_path; }
    const Template &definition() const { return m_template; }
    bool isModified() const { return m_modified; }
    DesignerCanvas *canvas() const { return m_canvas; }

    void select(DesignerSelection selection);
    bool selectObject(const QString &name);
    DesignerSelection selection() const { return m_selection; }

    void addBand(BandKind kind);
    void addObject(ObjectKind kind);
    void removeSelected();
    // Puts a picked reference into the selected text.
    void insertPick(const QString &text);
    // Writes the file in place; false (after saying why) when the template
    // has a fault or the file cannot be written.
    bool save();

    // Asks about unsaved changes; false when the window should stay open.
    bool confirmClose();
    void reject() override;

private:
    void buildUi();
    void rebuildTree();
    void changed(bool structural);
    void treeItemChosen(QTreeWidgetItem *item);
    void canvasSelectionChanged(DesignerSelection selection);
    void canvasObjectChanged(DesignerSelection selection);
    int targetBand() const;

    QString m_path;
    Template m_template;
    DesignerSelection m_selection;
    bool m_modified = false;
    bool m_syncing = false;

    QTreeWidget *m_tree = nullptr;
    DesignerCanvas *m_canvas = nullptr;
    DesignerProperties *m_properties = nullptr;
    QListWidget *m_picks = nullptr;
    QComboBox *m_bandKind = nullptr;
    QPushButton *m_save = nullptr;
};

// Opens the designer modally on a template file. A test answers the prompt
// seam instead (the prompt's text is the path). Raises TemplateError when the
// file cannot be read.
void showDesigner(const QString &path, const QList<PickSource> &sources, const QStringList &variables,
                  QWidget *parent = nullptr);

} // namespace platform::report
