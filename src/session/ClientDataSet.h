#pragma once

#include "common/data/DataPacket.h"
#include "controls/dataset/PagedDataSet.h"
#include "controls/dataset/QueryDataSet.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

// The client's result set: the rows of one server call (a stored
// procedure's or a catalogue statement's) with fields read by name, a
// cursor, a simple field filter, and the call's parameter list. Every
// window's datasets (cdsGetRecordSet, the menu sets, the look-ups) are of
// this one class. Qt Core only.
namespace ledra::client {

class ClientDataSet;

// One field of the current row.
class ClientField {
public:
    ClientField(const ClientDataSet& set, int column)
        : m_set(set)
        , m_column(column)
    {
    }
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const; // 0 for null or a text that is no number
    double asFloat() const;
    bool asBoolean() const; // a number not 0, or the text "True"
    QString name() const;

private:
    const ClientDataSet& m_set;
    int m_column;
};

class ClientDataSet {
public:
    explicit ClientDataSet(QString name = {})
        : m_name(std::move(name))
    {
    }

    const QString& name() const { return m_name; }

    // Opens on rows; the cursor is on the first row, the filter cleared.
    void open(DataPacket rows);
    // Opens on a long result read in pages: `fields` holds its fields (no
    // rows); counting, moving and cells read through the pages (the field
    // filter and locate see no rows). A list grid shows it in paged mode.
    void openPaged(DataPacket fields, std::shared_ptr<controls::PagedDataSet> pages);
    bool paged() const { return m_pages != nullptr; }
    const std::shared_ptr<controls::PagedDataSet>& pages() const { return m_pages; }
    void close();
    bool active() const { return m_active; }
    const DataPacket& data() const { return m_rows; }

    // The provider the rows came through and the call's parameter list
    // (parameter 0 the return value, after a procedure).
    const QString& providerName() const { return m_provider; }
    void setProviderName(const QString& provider) { m_provider = provider; }
    controls::TParams& params() { return m_params; }
    const controls::TParams& params() const { return m_params; }

    // Counting and moving over the rows the filter lets through.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    void first();
    void next();
    bool eof() const;
    int recNo() const { return m_pos; } // 0-based among the visible rows

    // Keeps only the rows whose field equals the value (texts compared
    // exactly, numbers by value). Moves to the first row it lets through.
    void setFieldFilter(QStringView field, const QVariant& value);
    void clearFilter();
    bool filtered() const { return m_filtered; }
    // Moves to the first visible row whose field equals the value.
    bool locate(QStringView field, const QVariant& value);

    int fieldCount() const { return m_rows.fieldCount(); }
    bool hasField(QStringView name) const { return m_rows.fieldIndex(name) >= 0; }
    // Throws UserError "数据集 X 没有字段 Y。" when the rows have no such field.
    ClientField fieldByName(QStringView name) const;
    ClientField field(int index) const { return ClientField(*this, index); }

    // The cell of the current row (null past the end).
    QVariant cell(int column) const;

    // The cache form: the rows and a version text in one file, written
    // atomically. load returns false for a missing or unreadable file.
    bool saveToFile(const QString& path, const QString& version) const;
    bool loadFromFile(const QString& path, QString* version = nullptr);

private:
    qsizetype currentRow() const;
    static bool sameValue(const QVariant& cell, const QVariant& wanted);

    QString m_name;
    QString m_provider;
    controls::TParams m_params;
    DataPacket m_rows;
    std::shared_ptr<controls::PagedDataSet> m_pages; // set when opened in pages
    bool m_active = false;
    bool m_filtered = false;
    std::vector<qsizetype> m_visible; // row numbers the filter lets through
    int m_pos = 0;
};

} // namespace ledra::client
