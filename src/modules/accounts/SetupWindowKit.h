#pragma once

#include "session/messages/Messages.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

// What the finance set-up windows share: their notices and questions
// (caption "提示" unless told) and the buttons of their button rows.
namespace ledra::accounts {

inline void notice(const QString& text, const QString& caption = QStringLiteral("提示"))
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

inline bool confirm(const QString& text, const QString& caption = QStringLiteral("提示"))
{
    return forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// A button of the row that Enter does not press by itself.
inline QPushButton* addButton(QWidget* owner, QHBoxLayout* row, const QString& caption, const char* name = nullptr)
{
    auto* b = new QPushButton(caption, owner);
    if (name)
        b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// A table of whole rows, one chosen at a time, read only, without row
// headings; the column headings when given.
inline QTableWidget* rowsTable(QWidget* owner, const char* name, const QStringList& heads = {})
{
    auto* g = new QTableWidget(owner);
    if (name)
        g->setObjectName(QString::fromLatin1(name));
    if (!heads.isEmpty()) {
        g->setColumnCount(int(heads.size()));
        g->setHorizontalHeaderLabels(heads);
    }
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

} // namespace ledra::accounts
