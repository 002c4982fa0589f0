#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The depreciation mode of the asset list window: the assets due in the
// current period with the amount each will get (the shared formulas, the
// period's workload, cut to what is left), the marks the user sets, the
// run (each marked asset staged, then one voucher for the run) and the
// reversal of the period. Qt Core only; TFrmFixAddNew is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

inline const QString kMarkChosen = QStringLiteral("√");
inline const QString kMarkDone = QStringLiteral("折");     // depreciated in this period
inline const QString kMarkFinished = QStringLiteral("完"); // nothing left to depreciate

class DepreciationList {
public:
    struct Row {
        qint64 asset = 0;
        QString code, name, model, date, method, depreciationAccount;
        qint64 department = 0;
        int life = 0, used = 0;
        Decimal initial, accumulated, salvageRate, salvage, net, impairment;
        Decimal workload;
        bool depreciated = true; // the card's flag
        QString mark;
        Decimal amount;     // of this period (computed, or the one made)
        QString amountText; // as the grid shows it: empty when not depreciated
    };

    explicit DepreciationList(forms::FrameworkServices& services);

    // Reads the assets due in the current period and computes their amounts
    // and marks; false when there is none.
    bool load();
    const QList<Row>& rows() const { return m_rows; }
    int period() const { return m_period; }

    // Double click: marks an asset, or clears its mark after the question;
    // assets depreciated or finished keep theirs.
    void toggle(int row);
    void selectAll();

    // The run: the asset voucher's id (> 0) or a refusal (< 0) after its
    // message; the list is loaded again after a run that made its voucher.
    int run();
    // The reversal of the current period after the question; the server's
    // code (0 done), its message shown.
    static int reverse(forms::FrameworkServices& services);

private:
    Decimal remaining(const Row& r) const;
    void computeAmount(Row& r) const;

    forms::FrameworkServices& m_services;
    QList<Row> m_rows;
    int m_period = 0;
};

} // namespace ledra::assets
