#pragma once

#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The asset list window in its modes 'A' (the opening cards, or the cards
// added in the period) and 'D' (the decreases): the list of "G_HQ_mx", the
// gates and audit checks before a record is added, changed or deleted, and
// the deletion. Qt Core only; TFrmFixAddNew is the window, the card and the
// decrease windows do the editing.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

class AssetList {
public:
    struct Row {
        qint64 id = 0; // the card, or in mode 'D' the decrease record
        int period = 0;
        QString code, name;
        QString model, date, life, initial, accumulated, salvageRate; // mode 'A'
        QString modeName, reason;                                     // mode 'D' (date: the decrease's)
    };

    AssetList(forms::FrameworkServices& services, QChar mode, bool opening);

    QChar mode() const { return m_mode; }
    bool opening() const { return m_opening; }
    bool booksOpened() const { return m_booksOpened; }
    QString caption() const;
    // The opening list once the books are opened only shows its cards.
    bool viewOnly() const { return m_opening && m_booksOpened; }

    // Loads the list; a range of two ISO dates loads by date (period -1),
    // ignored for the opening list. False when there is nothing.
    bool load(const QString& from = {}, const QString& to = {});
    const QList<Row>& rows() const { return m_rows; }
    int loadPeriod() const { return m_loadPeriod; }

    // "添加": whether the card (or decrease) window may open for a new record.
    bool mayAdd() const;
    // "修改": nullopt when nothing is to open, else whether the record opens
    // read-only (after the check's message).
    std::optional<bool> openForChange(int row) const;
    // "删除": the checks, the question and "G_Dele_mx"; true when deleted
    // (the list is then loaded again).
    bool remove(int row);

private:
    forms::FrameworkServices& m_services;
    QChar m_mode;
    bool m_opening = false;
    bool m_booksOpened = false;
    int m_loadPeriod = 0;
    QString m_from, m_to;
    QList<Row> m_rows;
};

} // namespace ledra::assets
