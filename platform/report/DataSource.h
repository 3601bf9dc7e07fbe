#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform::report {

// Rows a report reads. The engine moves the source's current row before
// it tells the host (first or next row), so the host's own view of the
// current row is the one being printed; it reads rows ahead by index to
// see where a group ends without moving.
class DataSource
{
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual void moveTo(int row) = 0;
    // The value of a field of any row; fields are found in any letter case.
    // An unknown field raises platform::DatabaseError.
    virtual QVariant value(int row, const QString &field) const = 0;
    virtual bool hasField(const QString &field) const = 0;
    virtual QStringList fieldNames() const = 0;
};

// Rows held in memory: for tests, and for hosts that compute their rows.
class MemoryDataSource : public DataSource
{
public:
    explicit MemoryDataSource(QStringList fields);

    void addRow(const QVariantList &values);
    int currentRow() const { return m_current; }

    int rowCount() const override { return int(m_rows.size()); }
    void moveTo(int row) override { m_current = row; }
    QVariant value(int row, const QString &field) const override;
    bool hasField(const QString &field) const override;
    QStringList fieldNames() const override { return m_fields; }

private:
    int column(const QString &field) const;

    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_current = -1;
};

} // namespace platform::report
