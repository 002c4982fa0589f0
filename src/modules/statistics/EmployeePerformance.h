#pragma once

#include <QtCore/QString>

namespace ledra::statistics {

// The collection rate of a row of the employee performance: 100 x collected
// / net sales as text rounded to 4 decimals ("66.6667"), "0" for net 0.
QString collectionRate(double collected, double net);
// The rate of the totals row from the totals (each rounded to 3 decimals
// first), with thousands groups and up to 4 decimals; empty for net 0.
QString totalCollectionRate(double collected, double net);

} // namespace ledra::statistics
