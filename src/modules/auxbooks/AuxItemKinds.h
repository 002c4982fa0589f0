#pragma once

#include <QtCore/QString>

namespace ledra::auxbooks {

// An auxiliary item kind of the books and their condition dialogs, by the
// letter that names it in a book code (D department, E employee, C
// customer, S supplier, M project): the table of its records and the
// condition that picks them, the account filter string of the account
// picker (position 1 employee, 2 supplier, 3 customer, 4 department, 5
// project), the root caption of its item tree and the messages of its
// selection lists.
struct AuxItemKind {
    QChar letter;
    QString word;          // 部门, 职员, 客户, 供应商, 项目
    QString table;         // department, etion, ction, Mtion
    QString tableFilter;   // the customers' and suppliers' "if_kh" condition
    QString accountFilter; // "0001000000" ...
    QString rootCaption;   // "部门资料" ... (projects: the class name + "的资料")

    // ">" on the root while the lists hold items (projects: the member's own).
    QString rootMessage;
    // The conflict messages around the candidate's name.
    QString duplicateMessage(const QString& name) const;
    QString ancestorListedMessage(const QString& name) const;
    QString descendantListedMessage(const QString& name) const;
    QString tooManyMessage() const;
    QString emptyListMessage() const;
};

// The kind of a letter, or null for any other.
const AuxItemKind* auxItemKind(QChar letter);

} // namespace ledra::auxbooks
