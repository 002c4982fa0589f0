#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// Every record of the goods tree by id, numbered from 1 in id order: the
// one numbering of "Suc_BB_KC_Bdbase" that the procedures answering
// figures by record number (REC) share.
QHash<QString, int> goodsRecordNumbers(Connection& c);

} // namespace ledra::db
