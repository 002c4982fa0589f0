#pragma once

#include "common/misc/BasicTypes.h"

#include <QtCore/QString>

class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::statistics {

// One record of a base kind picked through the base picker (search
// character "~"): its id and full name; false when the pick was cancelled
// or chose nothing.
bool pickOneRecord(client::TdmClient& dm, int kind, TBaseSelectOptions options, QWidget* parent, QString& id, QString& name);
// The same for a goods (kind 1).
bool pickOneGoods(client::TdmClient& dm, TBaseSelectOptions options, QWidget* parent, QString& id, QString& name);

} // namespace ledra::statistics
